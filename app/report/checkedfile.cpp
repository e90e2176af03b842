// SPDX-License-Identifier: Apache-2.0
// Files written with every write checked, put in place whole or not at all.
#include "app/report/checkedfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k52 {

namespace {

// Links followed before giving up, as the kernel does.
constexpr int kMostLinks = 40;
constexpr int kNameAttempts = 100;

QString systemReason(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

// Paths stay bytes from the first link to the rename: a name that is not valid text in the
// user's encoding would not survive the way to a QString and back.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file a path names once its links are followed; the path itself when it is not a link or
// names nothing yet. A relative link is read from the folder of the link.
struct Resolved {
    QByteArray path;
    int error = 0;
};

Resolved followLinks(QByteArray current) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return {current};
        }
        QByteArray target(
            static_cast<qsizetype>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.constData(), target.data(), target.size());
        if (length < 0 || length >= target.size()) {
            return {{}, length < 0 ? errno : EAGAIN}; // gone or changed while it was read
        }
        target.truncate(length);
        current = target.startsWith('/') ? target : folderOf(current) + target;
    }
    return {{}, ELOOP};
}

// A hidden name beside `target` with `tag` and a random part, its own name shortened (never
// inside a UTF-8 sequence) where the whole would be longer than the folder allows.
QByteArray besideName(const QByteArray& target, const char* tag) {
    const QByteArray folder = folderOf(target);
    const long most = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    const QByteArray suffix =
        '.' +
        QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0') +
        tag;
    QByteArray name = nameOf(target);
    const qsizetype room = (most > 0 ? most : 255) - 1 - suffix.size();
    if (name.size() > room) {
        qsizetype keep = room > 0 ? room : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        name.truncate(keep);
    }
    return folder + '.' + name + suffix;
}

// Creates a file of a name nobody uses in the folder of `near`, open for reading and writing.
int createBeside(const QByteArray& near, const char* tag, QByteArray& created, int& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        created = besideName(near, tag);
        const int descriptor =
            ::open(created.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            error = errno;
            return descriptor;
        }
    }
    error = EEXIST;
    return -1;
}

// Writes all of `bytes` at `offset`; the system's error, or 0.
int writeAt(int descriptor, const QByteArray& bytes, off_t offset = 0) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(descriptor, bytes.constData() + done,
                                         std::size_t(bytes.size() - done), offset + done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : ENOSPC;
        }
        done += written;
    }
    return 0;
}

// Reads `size` bytes from the start of the file; empty with `error` set when that fails.
QByteArray readAt(int descriptor, qsizetype size, int& error) {
    QByteArray bytes(size, '\0');
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(descriptor, bytes.data() + done, std::size_t(size - done), done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : EIO; // shorter than it was a moment ago
            return {};
        }
        done += got;
    }
    error = 0;
    return bytes;
}

// The file holds exactly `bytes`, on the disk: written, cut to their length, flushed and read
// back. The system's error, or 0.
int putExactly(int descriptor, const QByteArray& bytes) {
    int error = writeAt(descriptor, bytes);
    if (error == 0 && ::ftruncate(descriptor, bytes.size()) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (error == 0 && readAt(descriptor, bytes.size(), error) != bytes && error == 0) {
        error = EIO;
    }
    return error;
}

// Gives the new file the owner, group and mode of the one it replaces. False where the system
// does not allow it (another user's file, a group the user is not in, bits a chown clears): the
// file is then written in place, which keeps all three.
bool takeOverMetadata(int descriptor, const struct stat& replaced) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return false;
    }
    if ((status.st_uid != replaced.st_uid || status.st_gid != replaced.st_gid) &&
        ::fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) {
        return false;
    }
    // After the chown, which may clear the set-ID bits.
    if (::fchmod(descriptor, replaced.st_mode & 07777) != 0 || ::fstat(descriptor, &status) != 0) {
        return false;
    }
    return status.st_uid == replaced.st_uid && status.st_gid == replaced.st_gid &&
           (status.st_mode & 07777) == (replaced.st_mode & 07777);
}

// Writes, flushes and closes the new file; the descriptor is closed whatever happens.
QString fillAndClose(int descriptor, const QByteArray& bytes) {
    QString failure;
    {
        QFile file;
        if (!file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                       QFileDevice::DontCloseHandle)) {
            failure = file.errorString();
        } else {
            failure = writeAllBytes(file, bytes);
        }
    }
    // Space the file system only promised is claimed here, so a full disk can show up now.
    if (failure.isEmpty() && ::fsync(descriptor) != 0) {
        failure = systemReason(errno);
    }
    if (::close(descriptor) != 0 && failure.isEmpty()) {
        failure = systemReason(errno);
    }
    return failure;
}

// Makes the rename itself last; the file is in place whether or not the folder's flush works,
// so a failure here is no failure of the save.
void flushFolder(const QByteArray& file) {
    const QByteArray folder = folderOf(file);
    const int descriptor =
        ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// A copy of the old bytes on the disk for as long as the file is rewritten: beside it where its
// folder allows a new name, else in the temporary folder.
struct Backup {
    QByteArray path;
    int error = 0;
};

Backup backUp(const QByteArray& target, const QByteArray& old) {
    QByteArray path;
    int error = 0;
    int descriptor = createBeside(target, ".orig", path, error);
    if (descriptor < 0) {
        const QByteArray elsewhere = QFile::encodeName(QDir::tempPath()) + '/' + nameOf(target);
        descriptor = createBeside(elsewhere, ".orig", path, error);
    }
    if (descriptor < 0) {
        return {{}, error};
    }
    ::fchmod(descriptor, 0600); // the old content may be private
    error = putExactly(descriptor, old);
    ::close(descriptor);
    if (error != 0) {
        ::unlink(path.constData());
        return {{}, error};
    }
    return {path};
}

// Rewrites the file under its own inode, for a file whose owner, group, mode or other links a
// rename would not keep, or whose folder allows no new name: all of them stay. The new bytes
// are complete in memory first; a backup of the old bytes on the disk lasts until the new ones
// are flushed and read back, and the old bytes are put back on any failure.
QString writeInPlace(const QByteArray& target, const QByteArray& bytes, const struct stat& was) {
    const int descriptor = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return systemReason(errno);
    }
    struct stat status {};
    int error = ::fstat(descriptor, &status) != 0 ? errno : 0;
    if (error == 0 && (status.st_dev != was.st_dev || status.st_ino != was.st_ino)) {
        error = EAGAIN; // replaced since it was looked at
    }
    const QByteArray old = error == 0 ? readAt(descriptor, status.st_size, error) : QByteArray();
    // The space the new bytes need is claimed before the old ones are touched, the length the
    // file shows left as it is; file systems that cannot do this find a full disk on writing.
    if (error == 0 && bytes.size() > old.size() &&
        ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        error = errno;
    }
    Backup backup;
    if (error == 0) {
        backup = backUp(target, old);
        error = backup.error;
    }
    if (error != 0) {
        ::close(descriptor);
        return systemReason(error);
    }
    error = putExactly(descriptor, bytes);
    QString failure;
    if (error != 0) {
        failure = systemReason(error);
        if (putExactly(descriptor, old) == 0) {
            failure += QStringLiteral("; the file keeps its earlier content");
        } else {
            failure += QStringLiteral("; its earlier content is kept in %1")
                           .arg(QFile::decodeName(backup.path));
            backup.path.clear();
        }
    }
    if (::close(descriptor) != 0 && failure.isEmpty()) {
        failure = systemReason(errno);
    }
    if (!backup.path.isEmpty()) {
        ::unlink(backup.path.constData());
    }
    return failure;
}

// Whether a failure to make or rename a file beside the target means the folder forbids it
// (read-only, or sticky with another's file in it) rather than that the save cannot work.
bool folderForbids(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

QString writeAllBytes(QIODevice& device, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = device.errorString();
            if (reason.isEmpty() || reason == QLatin1String("Unknown error")) {
                return QStringLiteral("writing stopped after %1 of %2 bytes")
                    .arg(done)
                    .arg(bytes.size());
            }
            return reason;
        }
        done += written;
    }
    return {};
}

namespace {

// The file writing `path` would replace, or why it would be refused.
struct Target {
    QByteArray path;
    bool exists = false;
    struct stat status {};
    QString failure;
};

Target targetOf(const QString& path) {
    const Resolved resolved = followLinks(QFile::encodeName(path));
    if (resolved.error != 0) {
        return {{}, false, {}, systemReason(resolved.error)};
    }
    Target target;
    target.path = resolved.path;
    const char* const name = target.path.constData();
    target.exists = ::stat(name, &target.status) == 0;
    if (!target.exists && errno != ENOENT) {
        target.failure = systemReason(errno);
    } else if (target.exists && !S_ISREG(target.status.st_mode)) {
        target.failure =
            QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
    } else if (target.exists && ::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0) {
        // Replacing needs only the folder's permission; the file's own decides, as for ">".
        target.failure = systemReason(errno);
    }
    return target;
}

} // namespace

QString writeTargetProblem(const QString& path) {
    return targetOf(path).failure;
}

QString writeFileChecked(const QString& path, const QByteArray& bytes) {
    const Target target = targetOf(path);
    if (!target.failure.isEmpty()) {
        return target.failure;
    }
    const char* const name = target.path.constData();
    const bool exists = target.exists;
    const struct stat& existing = target.status;
    if (exists && existing.st_nlink > 1) {
        return writeInPlace(target.path, bytes, existing);
    }
    QByteArray created;
    int error = 0;
    const int descriptor = createBeside(target.path, ".part", created, error);
    if (descriptor < 0) {
        return exists && folderForbids(error) ? writeInPlace(target.path, bytes, existing)
                                              : systemReason(error);
    }
    if (exists && !takeOverMetadata(descriptor, existing)) {
        ::close(descriptor);
        ::unlink(created.constData());
        return writeInPlace(target.path, bytes, existing);
    }
    QString failure = fillAndClose(descriptor, bytes);
    if (failure.isEmpty() && ::rename(created.constData(), name) != 0) {
        error = errno;
        ::unlink(created.constData());
        return exists && folderForbids(error) ? writeInPlace(target.path, bytes, existing)
                                              : systemReason(error);
    }
    if (!failure.isEmpty()) {
        ::unlink(created.constData());
        return failure;
    }
    flushFolder(target.path);
    return {};
}

} // namespace k52
