// SPDX-License-Identifier: Apache-2.0
#include "app/checkedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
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

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The file a path names once its links are followed; the path itself when it is not a link or
// names nothing yet. A relative link is read from the folder of the link.
struct Resolved {
    QString path;
    QString failure;
};

Resolved followLinks(const QString& path) {
    QString current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(encoded(current).constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return {current, {}};
        }
        QByteArray target(static_cast<qsizetype>(status.st_size > 0 ? status.st_size : 256) + 1,
                          '\0');
        const ssize_t length =
            ::readlink(encoded(current).constData(), target.data(), std::size_t(target.size()));
        if (length < 0) {
            return {{}, systemReason(errno)};
        }
        target.truncate(length);
        current = QFileInfo(current).dir().filePath(QFile::decodeName(target));
    }
    return {{}, systemReason(ELOOP)};
}

// Creates a file of a name nobody uses beside the target, open for writing.
int createBeside(const QString& target, QString& created, int& error) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        created = info.dir().filePath(
            QStringLiteral(".%1.%2.part")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
        const int descriptor =
            ::open(encoded(created).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            error = errno;
            return descriptor;
        }
    }
    error = EEXIST;
    return -1;
}

// Writes, flushes and closes the new file; the descriptor is closed whatever happens.
QString fillAndClose(int descriptor, const QByteArray& bytes, const struct stat* replaced) {
    QString failure;
    if (replaced != nullptr && ::fchmod(descriptor, replaced->st_mode & 07777) != 0) {
        failure = systemReason(errno);
    }
    if (failure.isEmpty()) {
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
void flushFolder(const QString& file) {
    const int folder =
        ::open(encoded(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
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

QString writeFileChecked(const QString& path, const QByteArray& bytes) {
    const Resolved target = followLinks(path);
    if (!target.failure.isEmpty()) {
        return target.failure;
    }
    struct stat existing {};
    const bool exists = ::stat(encoded(target.path).constData(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        return systemReason(errno);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        return QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
    }
    QString created;
    int error = 0;
    const int descriptor = createBeside(target.path, created, error);
    if (descriptor < 0) {
        return systemReason(error);
    }
    QString failure = fillAndClose(descriptor, bytes, exists ? &existing : nullptr);
    if (failure.isEmpty() &&
        ::rename(encoded(created).constData(), encoded(target.path).constData()) != 0) {
        failure = systemReason(errno);
    }
    if (!failure.isEmpty()) {
        ::unlink(encoded(created).constData());
        return failure;
    }
    flushFolder(target.path);
    return {};
}

} // namespace k52
