// SPDX-License-Identifier: Apache-2.0
#include "cli/outputfile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace k52::screen {
namespace {

// The temporary files a signal handler removes: fixed storage, since the handler may only call
// async-signal-safe functions.
constexpr std::size_t kPendingSlots = 4;
constexpr std::size_t kPathRoom = 4096;
std::array<std::array<char, kPathRoom>, kPendingSlots> pendingPaths{};
std::array<volatile std::sig_atomic_t, kPendingSlots> pendingUsed{};

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void removePendingAndRaise(int signal) {
    for (std::size_t i = 0; i < kPendingSlots; ++i) {
        if (pendingUsed[i] != 0) {
            unlink(pendingPaths[i].data());
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (const int signal : kCleanupSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) {
            continue; // started under nohup or the like: keep ignoring it
        }
        struct sigaction action {};
        action.sa_handler = removePendingAndRaise;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int addPending(const std::string& path) {
    if (path.size() >= kPathRoom) {
        return -1;
    }
    for (std::size_t i = 0; i < kPendingSlots; ++i) {
        if (pendingUsed[i] == 0) {
            std::memcpy(pendingPaths[i].data(), path.c_str(), path.size() + 1);
            pendingUsed[i] = 1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void removePending(int slot) {
    if (slot >= 0) {
        pendingUsed[static_cast<std::size_t>(slot)] = 0;
    }
}

std::string errnoText() {
    return std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where writing `path` ends up: the file at the end of its chain of symbolic links, or, for a
// link in /proc (/dev/stdout, /dev/fd/N), nothing: those stand for an open file rather than a
// name, and are written directly.
struct Destination {
    std::string path;
    bool direct = false;
};

Destination destinationOf(const std::string& path) {
    constexpr int kMostLinks = 40; // as the kernel follows
    std::string at = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {at};
        }
        const std::string folder = folderOf(at);
        struct statfs system {};
        if (statfs(folder.empty() ? "." : folder.c_str(), &system) == 0 &&
            system.f_type == PROC_SUPER_MAGIC) {
            return {path, true};
        }
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) +
                                 1);
        const ssize_t length = readlink(at.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return {at}; // changed meanwhile: opening it reports what is wrong
        }
        const std::string next(target.data(), static_cast<std::size_t>(length));
        at = next.starts_with('/') ? next : folder + next;
    }
    return {at};
}

std::size_t nameMaxIn(const std::string& folder) {
    const long most = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : 255;
}

} // namespace

std::optional<FileKey> keyOfDescriptor(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileKey{info.st_dev, info.st_ino, {}};
}

std::optional<FileKey> keyOfOutput(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        return FileKey{info.st_dev, info.st_ino, {}};
    }
    const Destination destination = destinationOf(path);
    const std::string folder = folderOf(destination.path);
    if (destination.direct || stat(folder.empty() ? "." : folder.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileKey{info.st_dev, info.st_ino, nameOf(destination.path)};
}

std::string temporaryPattern(const std::string& target, std::size_t nameMax) {
    constexpr std::string_view kSuffix = ".XXXXXX";
    const std::string name = nameOf(target);
    std::size_t keep = name.size();
    if (1 + keep + kSuffix.size() > nameMax) {
        keep = nameMax > kSuffix.size() + 1 ? nameMax - kSuffix.size() - 1 : 0;
        // Not inside a UTF-8 sequence: the temporary name stays readable text.
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
            --keep;
        }
    }
    return folderOf(target) + "." + name.substr(0, keep) + std::string(kSuffix);
}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& path) {
    const Destination destination = destinationOf(path);
    struct stat existing {};
    const bool exists = stat(destination.path.c_str(), &existing) == 0;
    if (destination.direct || (exists && !S_ISREG(existing.st_mode))) {
        return openDirectly(path);
    }
    // Renaming over a file needs only the folder's permission; the file's own is what ">"
    // would have checked.
    if (exists && faccessat(AT_FDCWD, destination.path.c_str(), W_OK, AT_EACCESS) != 0) {
        failure_ = errnoText();
        return false;
    }
    target_ = destination.path;
    std::string pattern = temporaryPattern(target_, nameMaxIn(folderOf(target_)));
    installHandlers();
    // The name is registered before the file exists, so that no signal can leave it behind.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const int fd = mkstemp(pattern.data());
    const int failedWith = errno;
    if (fd >= 0) {
        temporary_ = pattern;
        pending_ = addPending(temporary_);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) {
        failure_ = std::strerror(failedWith);
        return false;
    }
    // mkstemp makes the file private; give it the mode the name had, or the usual one.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        failure_ = errnoText();
        ::close(fd);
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
    // Durable before it replaces the old file; fsync refuses some special files, which is fine.
    if (ok && fsync(fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
    }
    if (!ok) {
        failure_ = errnoText();
    }
    if (std::fclose(file_) != 0 && ok) {
        failure_ = errnoText();
        ok = false;
    }
    file_ = nullptr;
    if (ok && !temporary_.empty()) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            failure_ = errnoText();
            ok = false;
        } else {
            removePending(pending_);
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
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        failure_ = errnoText();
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
        unlink(temporary_.c_str());
        removePending(pending_);
        pending_ = -1;
        temporary_.clear();
    }
}

} // namespace k52::screen
