// SPDX-License-Identifier: Apache-2.0
#include "tests/app/scratchfiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

SmallFileSystem::SmallFileSystem(int kibibytes) {
    if (!base_.isValid()) {
        whyNot_ = QStringLiteral("no folder to mount on");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
    // The size option, "size=64k" by default, is what makes the disk fill up after a few files.
    if (::mount("tmpfs", QFile::encodeName(base_.path()).constData(), "tmpfs",
                MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) != 0) {
        whyNot_ = QStringLiteral("mounting a small tmpfs failed: %1 (needs root)")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    // Runs before base_ is destroyed, so the folder is unmounted by the time QTemporaryDir removes
    // it. MNT_DETACH takes the mount away even while a file on it is still open.
    if (mounted_) {
        ::umount2(QFile::encodeName(base_.path()).constData(), MNT_DETACH);
    }
}

const QString FailingDevice::kReason = QStringLiteral("No space left on the test device");

FailingDevice::FailingDevice(qint64 limit, Failure failure, qint64 largestWrite)
    : limit_(limit), failure_(failure), largestWrite_(largestWrite) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FailingDevice::writeData(const char*, qint64 length) {
    // A write may be taken in part. With a limit of 10 and a largest write of 4, writes of 8 bytes
    // take 4, 4 and 2, and the next one fails.
    const qint64 taken = qMin(qMin(length, largestWrite_), limit_ - received_);
    if (taken > 0) {
        received_ += taken;
        return taken;
    }
    switch (failure_) {
    case Failure::withReason:
        setErrorString(kReason);
        return -1;
    case Failure::takesNothing:
        // Neither progress nor an error: a caller that loops until all is written must notice this
        // itself.
        return 0;
    case Failure::withoutReason:
        return -1;
    }
    return -1;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // An empty file and an unreadable one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folderEntries(const QString& path) {
    return QDir(path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
