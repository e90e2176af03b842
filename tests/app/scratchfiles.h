// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A tmpfs of a few KiB mounted on a fresh folder for as long as it lives: a disk that really
// fills up. Mounting needs root (or the capability); where it fails, whyNot() says why.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kibibytes = 64);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString whyNot() const { return whyNot_; }
    QString filePath(const QString& name) const { return base_.filePath(name); }
    QString path() const { return base_.path(); }

private:
    QTemporaryDir base_;
    bool mounted_ = false;
    QString whyNot_;
};

// A device that takes the first `limit` bytes written to it, then fails the way it is told:
// with a reason, taking nothing without one, or failing without one.
class FailingDevice : public QIODevice {
public:
    enum class Failure { withReason, takesNothing, withoutReason };
    static const QString kReason;

    FailingDevice(qint64 limit, Failure failure, qint64 largestWrite);

    qint64 received() const { return received_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    qint64 limit_;
    Failure failure_;
    qint64 largestWrite_;
    qint64 received_ = 0;
};

// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// The entries of a folder, hidden ones included.
QStringList folderEntries(const QString& path);
