// SPDX-License-Identifier: Apache-2.0
// OutputFile on Windows: the temporary file beside the target is made with CreateFileW and put
// in place with ReplaceFileW (an existing file, whose attributes and permissions the new one
// takes) or MoveFileExW with MOVEFILE_WRITE_THROUGH (a new one), after FlushFileBuffers.
// Names are UTF-8, passed to the wide API. Ctrl+C, Ctrl+Break and closing the console remove
// the temporary files, as the signals do on Linux.
#include "cli/outputfile.h"
#include "cli/windows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace k52::screen {
namespace {

using windows::narrowed;
using windows::randomSuffix;
using windows::systemMessage;
using windows::widened;

constexpr std::size_t kPendingSlots = 4;
constexpr std::size_t kPathRoom = 32768; // the longest path of the wide API
std::array<std::array<wchar_t, kPathRoom>, kPendingSlots> pendingPaths{};
std::array<std::atomic<bool>, kPendingSlots> pendingUsed{};

BOOL WINAPI removePending(DWORD) {
    for (std::size_t i = 0; i < kPendingSlots; ++i) {
        if (pendingUsed[i]) {
            DeleteFileW(pendingPaths[i].data());
        }
    }
    return FALSE; // and on to the default handler, which ends the program
}

int addPending(const std::wstring& path) {
    static const bool installed = SetConsoleCtrlHandler(removePending, TRUE) != 0;
    (void)installed;
    if (path.size() >= kPathRoom) {
        return -1;
    }
    for (std::size_t i = 0; i < kPendingSlots; ++i) {
        if (!pendingUsed[i]) {
            std::copy(path.begin(), path.end(), pendingPaths[i].begin());
            pendingPaths[i][path.size()] = L'\0';
            pendingUsed[i] = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void forgetPending(int slot) {
    if (slot >= 0) {
        pendingUsed[static_cast<std::size_t>(slot)] = false;
    }
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

std::size_t nameStart(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? 0 : separator + 1;
}

std::string folderOf(const std::string& path) {
    return path.substr(0, nameStart(path));
}

std::string nameOf(const std::string& path) {
    return path.substr(nameStart(path));
}

// An open handle that closes itself.
struct Handle {
    HANDLE value = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : value(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (value != INVALID_HANDLE_VALUE) {
            CloseHandle(value);
        }
    }
    bool valid() const { return value != INVALID_HANDLE_VALUE; }
};

// Opens what `path` names for its attributes only: files, folders and devices alike.
HANDLE openExisting(const std::wstring& path) {
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<FileKey> keyOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return FileKey{info.dwVolumeSerialNumber,
                   (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                   {}};
}

// What an existing name is: a regular file (through its links), or something written directly
// (a device such as NUL or CON, a pipe, a folder).
struct Existing {
    bool exists = false;
    bool regular = false;
    bool readOnly = false;
    std::wstring finalPath; // the file its links lead to
};

Existing examine(const std::wstring& path) {
    Handle handle(openExisting(path));
    if (!handle.valid()) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle.value) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle.value, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {true, false, false, {}};
    }
    std::wstring finalPath = path;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        std::wstring buffer(kPathRoom, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(handle.value, buffer.data(),
                                                       static_cast<DWORD>(buffer.size()), 0);
        if (length > 0 && length < buffer.size()) {
            finalPath.assign(buffer.data(), length);
        }
    }
    return {true, true, (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0, finalPath};
}

std::string fullPath(const std::wstring& path) {
    std::wstring buffer(kPathRoom, L'\0');
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return narrowed(length > 0 && length < buffer.size() ? buffer.substr(0, length) : path);
}

} // namespace

std::optional<FileKey> keyOfDescriptor(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    return keyOfHandle(handle);
}

std::optional<FileKey> keyOfOutput(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty()) {
        return std::nullopt;
    }
    if (Handle file(openExisting(wide)); file.valid()) {
        return keyOfHandle(file.value);
    }
    const std::string folder = folderOf(path);
    Handle parent(openExisting(widened(folder.empty() ? std::string(".") : folder)));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!parent.valid() || !GetFileInformationByHandle(parent.value, &info)) {
        return std::nullopt;
    }
    // Names that differ in case only are one file here.
    std::wstring name = widened(nameOf(path));
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return FileKey{info.dwVolumeSerialNumber,
                   (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, narrowed(name)};
}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& path) {
    const std::wstring wide = widened(path);
    if (wide.empty() || isSeparator(path.back())) {
        return openDirectly(path); // the C library names what is wrong
    }
    const Existing existing = examine(wide);
    if (existing.exists && !existing.regular) {
        return openDirectly(path);
    }
    // Replacing a file needs only the folder's permission; a read-only file is refused, as
    // opening it for writing would refuse it.
    if (existing.readOnly) {
        failure_ = systemMessage(ERROR_ACCESS_DENIED);
        return false;
    }
    // ReplaceFileW wants full names (Wine's refuses a name without its folder).
    target_ = fullPath(existing.exists ? existing.finalPath : wide);
    // NTFS names hold 255 UTF-16 units, which 255 bytes of UTF-8 never exceed.
    const std::string pattern = temporaryPattern(folderOf(target_), nameOf(target_), 255);
    const std::wstring stem = widened(pattern.substr(0, pattern.size() - 6));
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring temporary;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = stem + randomSuffix();
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        failure_ = systemMessage(GetLastError());
        return false;
    }
    temporary_ = narrowed(temporary);
    pending_ = addPending(temporary);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    file_ = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (file_ == nullptr) {
        failure_ = std::strerror(errno);
        if (fd >= 0) {
            _close(fd);
        } else {
            CloseHandle(handle);
        }
        discard();
        return false;
    }
    return true;
}

bool OutputFile::commit() {
    if (file_ == nullptr) {
        return false;
    }
    bool ok = std::fflush(file_) == 0;
    if (!ok) {
        failure_ = std::strerror(errno);
    }
    // On the disk before it replaces the old file; devices refuse, which is fine.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
    if (ok && !temporary_.empty() && !FlushFileBuffers(handle)) {
        failure_ = systemMessage(GetLastError());
        ok = false;
    }
    if (std::fclose(file_) != 0 && ok) {
        failure_ = std::strerror(errno);
        ok = false;
    }
    file_ = nullptr;
    if (ok && !temporary_.empty()) {
        const std::wstring target = widened(target_);
        const std::wstring temporary = widened(temporary_);
        const bool replaced =
            GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
                ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!replaced) {
            failure_ = systemMessage(GetLastError());
            ok = false;
        } else {
            forgetPending(pending_);
            pending_ = -1;
            temporary_.clear();
        }
    }
    if (!ok) {
        discard();
    }
    return ok;
}

bool OutputFile::openDirectly(const std::string& path) {
    file_ = windows::openFile(path, "wb");
    if (file_ == nullptr) {
        failure_ = std::strerror(errno);
        return false;
    }
    return true;
}

void OutputFile::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        DeleteFileW(widened(temporary_).c_str());
        forgetPending(pending_);
        pending_ = -1;
        temporary_.clear();
    }
}

} // namespace k52::screen
