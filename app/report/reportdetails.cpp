// SPDX-License-Identifier: Apache-2.0
// A report's details: those a new report starts with, and who made them, remembered between runs.
#include "app/report/reportdetails.h"

#include "app/report/checkedfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <optional>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k52 {

namespace {

const QString kAssessorKey = QStringLiteral("report/assessor");
const QString kOrganisationKey = QStringLiteral("report/organisation");
// Far above two names; a larger file is not this program's settings.
constexpr qsizetype kLargestSettings = qsizetype{1} << 20;

QString systemReason(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

// Where QSettings keeps the user's settings of the program, named here rather than through the
// application's names, which the program does not set. QSettings itself is never pointed at it:
// it opens the file waiting for a writer (a FIFO there would hang the window) and replaces it
// without the checks of writeFileChecked.
QString settingsPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString()
                            : folder + QStringLiteral("/k52-calculator/k52-calculator.conf");
}

struct SettingsBytes {
    QByteArray bytes;
    QString failure;
};

// The file's bytes, empty when there is none yet; opened without waiting, and refused unless it
// is a regular file.
SettingsBytes readSettings(const QString& path) {
    if (path.isEmpty()) {
        return {{}, QStringLiteral("the user has no configuration folder")};
    }
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return {{}, errno == ENOENT ? QString() : systemReason(errno)};
    }
    SettingsBytes read;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        read.failure = systemReason(errno);
    } else if (!S_ISREG(status.st_mode)) {
        read.failure = QStringLiteral("%1 is not a regular file").arg(path);
    } else if (status.st_size > kLargestSettings) {
        read.failure = QStringLiteral("%1 is larger than 1 MiB").arg(path);
    } else {
        QFile file;
        if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            read.failure = file.errorString();
        } else {
            read.bytes = file.read(kLargestSettings);
            if (file.error() != QFileDevice::NoError) {
                read.failure = file.errorString();
            }
        }
    }
    ::close(descriptor);
    return read;
}

// QSettings reads and writes the format, on a private copy of the bytes.
class SettingsCopy {
public:
    explicit SettingsCopy(const QByteArray& bytes) {
        if (copy_.open() && copy_.write(bytes) == bytes.size() && copy_.flush()) {
            settings_.emplace(copy_.fileName(), QSettings::IniFormat);
        }
    }
    QSettings* settings() { return settings_ ? &*settings_ : nullptr; }
    QByteArray bytes() {
        settings_->sync();
        QFile file(copy_.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryFile copy_;
    std::optional<QSettings> settings_;
};

} // namespace

ReportDetails initialReportDetails() {
    ReportDetails details;
    details.dateOfIssue = QDate::currentDate().toString(Qt::ISODate);
    // Nothing remembered where the file cannot be read: the fields start empty.
    const SettingsBytes read = readSettings(settingsPath());
    SettingsCopy copy(read.bytes);
    if (read.failure.isEmpty() && copy.settings() != nullptr) {
        details.assessor = copy.settings()->value(kAssessorKey).toString();
        details.organisation = copy.settings()->value(kOrganisationKey).toString();
    }
    return details;
}

QString rememberReportAuthor(const ReportDetails& details) {
    const QString path = settingsPath();
    const SettingsBytes read = readSettings(path);
    if (!read.failure.isEmpty()) {
        return read.failure;
    }
    SettingsCopy copy(read.bytes);
    if (copy.settings() == nullptr) {
        return QStringLiteral("no temporary file could be made in %1")
            .arg(QDir::toNativeSeparators(QDir::tempPath()));
    }
    copy.settings()->setValue(kAssessorKey, details.assessor);
    copy.settings()->setValue(kOrganisationKey, details.organisation);
    const QByteArray bytes = copy.bytes();
    if (copy.settings()->status() != QSettings::NoError || bytes.isEmpty()) {
        return QStringLiteral("the settings could not be put together");
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return QStringLiteral("the folder %1 could not be made")
            .arg(QDir::toNativeSeparators(QFileInfo(path).path()));
    }
    return writeFileChecked(path, bytes);
}

} // namespace k52
