// SPDX-License-Identifier: Apache-2.0
#include "cli/windows.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace k52::screen::windows {

std::wstring widened(const std::string& text) {
    // The conversion call rejects a length of 0, so an empty text returns here.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures, the second fills. With the size passed in, no terminator is
    // counted: the two bytes of "é" give a length of 1. Invalid input gives 0 and so an empty
    // result.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length == 0 || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size,
                                           wide.data(), length) != length) {
        return {};
    }
    return wide;
}

std::string narrowed(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // With flags 0, an unpaired surrogate becomes U+FFFD instead of failing the conversion.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    if (length == 0 || WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length,
                                           nullptr, nullptr) != length) {
        return {};
    }
    return narrow;
}

std::string systemMessage(unsigned long error) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `buffer`, hence
    // the cast. IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments are
    // passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    // A message ending in ".\r\n" loses all three characters, so that it can stand inside a longer
    // line.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    return text.empty() ? "error " + std::to_string(error) : narrowed(text);
}

std::vector<std::string> arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    // A null array gives an empty result. An empty argument stays as an empty string, so later
    // ones keep their positions.
    for (int i = 0; wide != nullptr && i < count; ++i) {
        result.push_back(narrowed(wide[i]));
    }
    // The pointers and their strings are one block, freed by one call.
    LocalFree(wide);
    return result;
}

void useBinaryStreams() {
    // Must run before the streams are used: bytes already buffered keep the translation they went
    // through.
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
}

// Six letters and digits from the system's random numbers, as mkstemp's X's.
std::wstring randomSuffix() {
    static const wchar_t kLetters[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Seeded once per process; later calls carry the sequence on, so a retry gets another suffix.
    static std::uint64_t state = static_cast<std::uint64_t>(now.QuadPart) ^ GetCurrentProcessId();
    std::wstring suffix;
    for (int i = 0; i < 6; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The low bits of such a generator repeat after short periods, so the upper 31 are used.
        // The - 1 leaves out the terminating null, for 62 letters and digits.
        suffix.push_back(kLetters[(state >> 33) % (sizeof kLetters / sizeof kLetters[0] - 1)]);
    }
    return suffix;
}

std::FILE* openFile(const std::string& path, const char* mode) {
    const std::wstring name = widened(path);
    // An empty path ends here too. Setting errno lets callers report this as they would a failed
    // open.
    if (name.empty()) {
        errno = EINVAL; // not UTF-8
        return nullptr;
    }
    return _wfopen(name.c_str(), widened(mode).c_str());
}

std::FILE* openDeletedOnClose(const std::wstring& stem, std::string& failure) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        handle =
            CreateFileW((stem + randomSuffix()).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        // Only a name already taken is worth another try; any other error would recur.
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        failure = systemMessage(GetLastError());
        return nullptr;
    }
    // On success the descriptor owns the handle, and then the stream owns the descriptor, so
    // fclose closes the handle and thereby deletes the file.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    std::FILE* file = fd >= 0 ? _fdopen(fd, "w+b") : nullptr;
    if (file == nullptr) {
        failure = std::strerror(errno);
        // Closing the descriptor also closes the handle, so exactly one of the two is closed.
        if (fd >= 0) {
            _close(fd);
        } else {
            CloseHandle(handle);
        }
    }
    return file;
}

} // namespace k52::screen::windows
