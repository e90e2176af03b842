// SPDX-License-Identifier: Apache-2.0
#include "cli/outputfile.h"

// The POSIX implementation: links, modes and owners, signals.
#ifndef _WIN32

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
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

// Every signal whose default ends the program, but those that cannot be caught. SIGXFSZ is
// ignored by the program itself, so that a write beyond `ulimit -f` fails with EFBIG instead.
constexpr int kCleanupSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

extern "C" void removePendingAndRaise(int signal) {
    for (std::size_t i = 0; i < kPendingSlots; ++i) {
        if (pendingUsed[i] != 0) {
            unlink(pendingPaths[i].data());
        }
    }
    // The default again, delivered once the handler returns and the signal is unblocked.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

void handle(int signal) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
        return; // started under nohup or the like: keep ignoring it
    }
    struct sigaction action {};
    action.sa_handler = removePendingAndRaise;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void installHandlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (const int signal : kCleanupSignals) {
        handle(signal);
    }
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        handle(signal);
    }
#endif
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
    int error = 0; // a loop of links, or a chain longer than the system follows
};

Destination destinationOf(const std::string& path) {
    constexpr int kMostLinks = 40; // as the kernel follows
    std::string at = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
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
    return {path, false, ELOOP};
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
    if (destination.direct || destination.error != 0 ||
        stat(folder.empty() ? "." : folder.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileKey{info.st_dev, info.st_ino, nameOf(destination.path)};
}

namespace {

std::string temporaryFolder() {
    const char* const folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] == '/' ? std::string(folder) + "/" : "/tmp/";
}

// Whether a failure to make a file beside the target, or to rename it over the target, means
// the folder forbids that (read-only, or sticky with another's file) rather than that writing
// cannot work.
bool folderForbids(int error) {
    return error == EACCES || error == EPERM;
}

// mkstemp, the name registered before the file exists so that no signal can leave it behind;
// -1 with errno set when it fails.
int makeTemporary(std::string& pattern, int& slot) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const int fd = mkstemp(pattern.data());
    const int failedWith = errno;
    if (fd >= 0) {
        slot = addPending(pattern);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = failedWith;
    return fd;
}

// Gives the new file the owner, group and mode of the one it replaces; false where the system
// does not allow it (another user's file, a group the user is not in, bits a chown clears).
bool takeOverMetadata(int fd, const struct stat& replaced) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return false;
    }
    if ((info.st_uid != replaced.st_uid || info.st_gid != replaced.st_gid) &&
        fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        return false;
    }
    // After the chown, which may clear the set-ID bits.
    if (fchmod(fd, replaced.st_mode & 07777) != 0 || fstat(fd, &info) != 0) {
        return false;
    }
    return info.st_uid == replaced.st_uid && info.st_gid == replaced.st_gid &&
           (info.st_mode & 07777) == (replaced.st_mode & 07777);
}

constexpr std::size_t kCopyChunk = std::size_t{64} << 10;

// Puts the whole of `from` over the bytes of `to`, cut to its length and flushed to the disk;
// 0, or the system's error.
int copyWhole(int from, int to) {
    std::vector<char> chunk(kCopyChunk);
    off_t at = 0;
    for (;;) {
        const ssize_t got = pread(from, chunk.data(), chunk.size(), at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                pwrite(to, chunk.data() + done, static_cast<std::size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                return put < 0 ? errno : ENOSPC;
            }
            done += put;
        }
        at += got;
    }
    if (ftruncate(to, at) != 0 || fsync(to) != 0) {
        return errno;
    }
    return 0;
}

// Whether two files hold the same bytes, read back from each.
bool sameContent(int a, int b) {
    struct stat infoA {};
    struct stat infoB {};
    if (fstat(a, &infoA) != 0 || fstat(b, &infoB) != 0 || infoA.st_size != infoB.st_size) {
        return false;
    }
    std::vector<char> chunkA(kCopyChunk);
    std::vector<char> chunkB(kCopyChunk);
    for (off_t at = 0; at < infoA.st_size;) {
        const ssize_t gotA = pread(a, chunkA.data(), chunkA.size(), at);
        if (gotA <= 0 || pread(b, chunkB.data(), static_cast<std::size_t>(gotA), at) != gotA ||
            std::memcmp(chunkA.data(), chunkB.data(), static_cast<std::size_t>(gotA)) != 0) {
            return false;
        }
        at += gotA;
    }
    return true;
}

// Copies `from` over `to` and reads both back: 0, or the system's error.
int copyChecked(int from, int to) {
    const int error = copyWhole(from, to);
    return error != 0 || sameContent(from, to) ? error : EIO;
}

// A checked copy of the file's old bytes, beside it where its folder allows a new name, else in
// the temporary folder; its name, or empty with `error` set.
std::string backUp(int fd, const std::string& target, int& error) {
    std::string name =
        temporaryPattern(folderOf(target), nameOf(target), nameMaxIn(folderOf(target)));
    int backup = mkstemp(name.data());
    if (backup < 0) {
        name = temporaryPattern(temporaryFolder(), nameOf(target), nameMaxIn(temporaryFolder()));
        backup = mkstemp(name.data());
    }
    if (backup < 0) {
        error = errno;
        return {};
    }
    error = copyChecked(fd, backup);
    close(backup);
    if (error != 0) {
        unlink(name.c_str());
        return {};
    }
    return name;
}

// Rewrites the file `was` under its own inode with the bytes of the finished file `from`: the
// space claimed first, a checked backup of the old bytes kept until the new ones are flushed and
// read back, and the old bytes put back on any failure. The reason of a failure, or empty.
std::string rewriteInPlace(int from, const std::string& target, const FileKey& was) {
    const int to = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (to < 0) {
        return errnoText();
    }
    struct stat now {};
    struct stat staged {};
    int error = fstat(to, &now) != 0 || fstat(from, &staged) != 0 ? errno : 0;
    if (error == 0 && (now.st_dev != was.device || now.st_ino != was.inode)) {
        error = EAGAIN; // replaced by another file while the output was made
    }
    // The length the file shows is left as it is; file systems that cannot claim space ahead
    // find a full disk on writing.
    if (error == 0 && staged.st_size > now.st_size &&
        fallocate(to, FALLOC_FL_KEEP_SIZE, 0, staged.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        error = errno;
    }
    std::string backup;
    if (error == 0) {
        backup = backUp(to, target, error);
    }
    if (error == 0) {
        error = copyChecked(from, to);
        if (error == 0) {
            close(to);
            unlink(backup.c_str());
            return {};
        }
        std::string failure = std::strerror(error);
        const int saved = ::open(backup.c_str(), O_RDONLY | O_CLOEXEC);
        if (saved >= 0 && copyChecked(saved, to) == 0) {
            failure += "; the file keeps its earlier content";
            unlink(backup.c_str());
        } else {
            failure += "; its earlier content is kept in " + backup;
        }
        if (saved >= 0) {
            close(saved);
        }
        close(to);
        return failure;
    }
    close(to);
    return std::strerror(error);
}

} // namespace

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& path) {
    const Destination destination = destinationOf(path);
    if (destination.error != 0) {
        failure_ = std::strerror(destination.error);
        return false;
    }
    struct stat existing {};
    const bool exists = stat(destination.path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT && !destination.direct) {
        failure_ = errnoText();
        return false;
    }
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
    installHandlers();
    if (exists) {
        replaced_ = FileKey{existing.st_dev, existing.st_ino, {}};
    }
    // A file with other links keeps them only when its own bytes are rewritten.
    inPlace_ = exists && existing.st_nlink > 1;
    std::string pattern =
        temporaryPattern(folderOf(target_), nameOf(target_), nameMaxIn(folderOf(target_)));
    int fd = makeTemporary(pattern, pending_);
    if (fd < 0 && exists && folderForbids(errno)) {
        // The folder takes no new name: the output waits in the temporary folder.
        inPlace_ = true;
        pattern =
            temporaryPattern(temporaryFolder(), nameOf(target_), nameMaxIn(temporaryFolder()));
        fd = makeTemporary(pattern, pending_);
    }
    if (fd < 0) {
        failure_ = errnoText();
        return false;
    }
    temporary_ = pattern;
    if (exists && !inPlace_ && !takeOverMetadata(fd, existing)) {
        inPlace_ = true; // another's file, or a group the user is not in
    }
    if (!exists) {
        // mkstemp makes the file private; give it the usual mode.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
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
    if (ok && !temporary_.empty()) {
        if (!inPlace_ && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
            removePending(pending_);
            pending_ = -1;
            temporary_.clear();
        } else if (!inPlace_ && !(replaced_ && folderForbids(errno))) {
            failure_ = errnoText();
            ok = false;
        } else {
            // No signal may end the program between the old bytes and the new.
            sigset_t all;
            sigset_t before;
            sigfillset(&all);
            sigprocmask(SIG_BLOCK, &all, &before);
            failure_ = rewriteInPlace(fileno(file_), target_, *replaced_);
            sigprocmask(SIG_SETMASK, &before, nullptr);
            ok = failure_.empty();
        }
    }
    if (std::fclose(file_) != 0 && ok) {
        failure_ = errnoText();
        ok = false;
    }
    file_ = nullptr;
    discard(); // the temporary file, where it was copied rather than renamed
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

#endif // _WIN32
