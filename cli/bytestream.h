// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace k52::screen {

// Where the reader takes its bytes from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes into `buffer`: the count read, 0 at the end, -1 on failure.
    virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
    // The total number of bytes, when it is known in advance (a regular file), else 0.
    virtual std::size_t expectedSize() const { return 0; }
    // What went wrong after a failed read.
    virtual std::string failure() const { return {}; }
};

// Where the writer sends its bytes.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when not every byte could be written.
    virtual bool write(std::string_view bytes) = 0;
    // Pushes out whatever is still held back; false when that fails.
    virtual bool finish() { return true; }
    virtual std::string failure() const { return {}; }
};

// Hands out a text in chunks of at most `chunk` bytes (all at once by default).
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string text, std::size_t chunk = static_cast<std::size_t>(-1))
        : text_(std::move(text)), chunk_(chunk) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override;
    std::size_t expectedSize() const override { return text_.size(); }

private:
    std::string text_;
    std::size_t chunk_;
    std::size_t at_ = 0;
};

// Keeps what is written in memory.
class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

class FileSource : public ByteSource {
public:
    // Does not take ownership of `file`.
    explicit FileSource(std::FILE* file);
    std::ptrdiff_t read(char* buffer, std::size_t size) override;
    std::size_t expectedSize() const override { return expectedSize_; }
    std::string failure() const override { return failure_; }

private:
    std::FILE* file_;
    std::size_t expectedSize_ = 0;
    std::string failure_;
};

class FileSink : public ByteSink {
public:
    // Does not take ownership of `file`.
    explicit FileSink(std::FILE* file) : file_(file) {}
    bool write(std::string_view bytes) override;
    bool finish() override;
    std::string failure() const override { return failure_; }

private:
    std::FILE* file_;
    std::string failure_;
};

} // namespace k52::screen
