// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/bytestream.h"
#include "cli/bytewords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace k52::screen {

// Writes CSV records into one large buffer that goes to the sink when it is full. A field is
// quoted only when it holds the delimiter, a quote or a line break; records end with a line feed.
class CsvWriter {
public:
    explicit CsvWriter(ByteSink& sink, char delimiter = ',',
                       std::size_t bufferSize = std::size_t{1} << 20);

    void field(std::string_view text) { fields(std::array{text}); }
    // Several fields in a row, as field() writes them one by one, with one check for room.
    template <std::size_t N> void fields(const std::array<std::string_view, N>& texts) {
        static_assert(N > 0);
        // Per field a separator, two quotes and every character doubled at worst.
        std::size_t bytes = 0;
        for (const std::string_view text : texts) {
            bytes += 2 * text.size() + 3;
        }
        char* out = room(bytes);
        // Copies of the members: the compiler must assume that a write through `out` changes them.
        const char delimiter = delimiter_;
        const std::uint64_t delimiters = delimiters_;
        if (!atRecordStart_) {
            *out++ = delimiter;
        }
        atRecordStart_ = false;
        out = put(out, texts[0], delimiters);
        // Unrolled: the fields are few and mostly short, so the loop would weigh.
        [&]<std::size_t... i>(std::index_sequence<i...>) {
            ((*out++ = delimiter, out = put(out, texts[i + 1], delimiters)), ...);
        }
        (std::make_index_sequence<N - 1>());
        size_ = static_cast<std::size_t>(out - buffer_.data());
    }
    // Fields already in CSV form, separated by the delimiter, as the reader's rawRecord() gives
    // them.
    void encodedFields(std::string_view csv);
    void endRecord();
    // Sends everything written so far; false once the sink has refused bytes.
    bool flush();
    bool ok() const { return ok_; }

private:
    static constexpr std::uint64_t kOnes = words::kOnes;
    template <typename Word> static Word load(const char* p) { return words::load<Word>(p); }
    template <typename Word> static void store(char* p, Word word) { words::store(p, word); }
    // Nonzero when a byte of `word` is below '#' (line feed, carriage return and quote, but also
    // space and a few more) or is the delimiter, given in every byte of `delimiters`: every byte
    // that can need quotes, and some that do not. Byte order does not matter here.
    static constexpr std::uint64_t suspects(std::uint64_t word, std::uint64_t delimiters) {
        return words::lowBytes(word, '#') | words::lowBytes(word ^ delimiters, 1);
    }
    // Copies the text to `out` and screens it for bytes that may need quotes with the same loads
    // (most fields are a few bytes long and have none); true when it found such a byte.
    static bool copyScreened(char* out, std::string_view text, std::uint64_t delimiters) {
        const char* const p = text.data();
        const std::size_t n = text.size();
        if (n == 0) {
            return false;
        }
        if (n >= 8 && n <= 16) {
            // Two words that overlap unless the text is 16 bytes long.
            const auto first = load<std::uint64_t>(p);
            const auto last = load<std::uint64_t>(p + n - 8);
            store(out, first);
            store(out + n - 8, last);
            return (suspects(first, delimiters) | suspects(last, delimiters)) != 0;
        }
        if (n >= 4 && n < 8) {
            const auto first = load<std::uint32_t>(p);
            const auto last = load<std::uint32_t>(p + n - 4);
            store(out, first);
            store(out + n - 4, last);
            return suspects(first | std::uint64_t{last} << 32, delimiters) != 0;
        }
        if (n < 4) {
            // The first, middle and last byte are every byte; the rest of the word repeats the
            // first, so that it adds no suspect of its own.
            const auto a = static_cast<unsigned char>(p[0]);
            const auto b = static_cast<unsigned char>(p[n / 2]);
            const auto c = static_cast<unsigned char>(p[n - 1]);
            out[0] = p[0];
            out[n / 2] = p[n / 2];
            out[n - 1] = p[n - 1];
            const std::uint64_t word = (kOnes * a & ~std::uint64_t{0xFFFF00}) |
                                       std::uint64_t{b} << 8 | std::uint64_t{c} << 16;
            return suspects(word, delimiters) != 0;
        }
        return copyLongScreened(out, text, delimiters);
    }
    // Writes the text to `out`, quoted if it needs it, and returns the end of what it wrote.
    [[gnu::always_inline]] char* put(char* out, std::string_view text,
                                     std::uint64_t delimiters) const {
        return copyScreened(out, text, delimiters) ? quoteIfNeeded(out, text) : out + text.size();
    }
    static bool copyLongScreened(char* out, std::string_view text, std::uint64_t delimiters);
    char* quoteIfNeeded(char* out, std::string_view text) const;
    // A pointer to at least `bytes` free bytes at the end of the buffer.
    char* room(std::size_t bytes) {
        if (buffer_.size() - size_ < bytes) {
            grow(bytes);
        }
        return buffer_.data() + size_;
    }
    void grow(std::size_t bytes);
    void separate(char*& out) {
        if (!atRecordStart_) {
            *out++ = delimiter_;
        }
        atRecordStart_ = false;
    }

    ByteSink& sink_;
    std::vector<char> buffer_;
    std::size_t size_ = 0;
    std::size_t flushAt_;
    char delimiter_;
    std::uint64_t delimiters_; // the delimiter in every byte
    std::array<bool, 256> needsQuotes_{};
    bool atRecordStart_ = true;
    bool ok_ = true;
};

} // namespace k52::screen
