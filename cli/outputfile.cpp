// SPDX-License-Identifier: Apache-2.0
#include "cli/outputfile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& path) {
    path_ = path;
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        file_ = std::fopen(path.c_str(), "wb");
        if (file_ == nullptr) {
            failure_ = errnoText();
            return false;
        }
        return true;
    }

    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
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
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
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
