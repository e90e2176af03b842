// SPDX-License-Identifier: Apache-2.0
#include "cli/bytestream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace k52::screen {

// Adapts in-memory text and C stdio files to the byte interfaces; a failed file call saves its
// errno text for failure().
std::ptrdiff_t StringSource::read(char* buffer, std::size_t size) {
    // Once the text is used up the remainder is 0, which callers read as the end.
    const std::size_t n = std::min({size, chunk_, text_.size() - at_});
    std::memcpy(buffer, text_.data() + at_, n);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
}

FileSource::FileSource(std::FILE* file) : file_(file) {
    struct stat info {};
    // A pipe or terminal has no meaningful st_size, so its expected size stays 0.
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        expectedSize_ = static_cast<std::size_t>(info.st_size);
    }
}

std::ptrdiff_t FileSource::read(char* buffer, std::size_t size) {
    const std::size_t n = std::fread(buffer, 1, size, file_);
    // Bytes obtained before an error are still delivered; only a read yielding none returns -1.
    if (n == 0 && std::ferror(file_)) {
        failure_ = std::strerror(errno);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(n);
}

bool FileSink::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failure_ = std::strerror(errno);
        return false;
    }
    return true;
}

bool FileSink::finish() {
    // fwrite may only buffer, so a full disk can first show here.
    if (std::fflush(file_) != 0) {
        failure_ = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace k52::screen
