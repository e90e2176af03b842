// SPDX-License-Identifier: Apache-2.0
// The checked writer: every byte written or a reason given, the target whole or untouched, and
// nothing but a regular file (or a link to one) ever written.

#include "app/report/assessmentreport.h"
#include "app/report/checkedfile.h"
#include "calc/showresults.h"
#include "tests/app/scratchfiles.h"
#include "tests/calc/fieldtexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <dirent.h>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A sketch that compresses as badly as a photograph, so that the report outgrows a small disk as
// the real one (75 KB with its sketches) does.
k52::ShownSketch noiseSketch(const QString& name) {
    QImage image(200, 160, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, random.generate() | 0xFF000000u);
        }
    }
    return {name, image};
}

// The worked example's report as it is saved: 400-2 000 MHz at 900 MHz, category 3 (h = 20,
// h' = 15, d = 30), broad coverage antenna at -10 dB.
QByteArray workedExampleReport() {
    const k52::FieldStates fields = k52::testing::enabledFields({{k52::Field::freq, "900"},
                                                                 {k52::Field::h_txt, "20"},
                                                                 {k52::Field::h2_txt, "15"},
                                                                 {k52::Field::d_txt, "30"},
                                                                 {k52::Field::Asl_txt, "-10"}});
    const k52::choice selection{2, 3, 2};
    k52::PressDetails details;
    const k52::PressOutcome outcome = k52::evaluatePress(selection, fields, &details);
    const k52::AssessedPress press{*k52::recordPress(selection, outcome, details),
                                   QDateTime::currentDateTime(),
                                   {".", ",", {3}, "-"},
                                   {},
                                   {},
                                   {},
                                   noiseSketch(QStringLiteral("acc3.bmp")),
                                   noiseSketch(QStringLiteral("dir2.bmp"))};
    return k52::reportPdf(k52::assessmentReport(press, {QStringLiteral("Mast 12"), "10000"}));
}

const QByteArray kOlder = QByteArray("%PDF-1.4 an older report, whole\n").repeated(256);

void writeOlder(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(kOlder), kOlder.size());
}

// Lowers the largest file this process may write while it lives: a write beyond it fails with
// EFBIG, as a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A file's bytes read by its name as bytes, which need not be valid UTF-8.
QByteArray rawBytes(const QByteArray& path) {
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    if (descriptor >= 0) {
        QFile file;
        if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            bytes = file.readAll();
        }
        ::close(descriptor);
    }
    return bytes;
}

// The names in a folder as bytes, which QDir cannot list where they are not valid UTF-8.
QList<QByteArray> rawEntries(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* listing = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                names.append(entry->d_name);
            }
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statusOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The user the checks are made for. Root passes every permission check, so a test running as
// root acts on the file system as the user nobody (a member of the group `users`) through
// setfsuid while this lives: the kernel then checks nobody's permissions, as for any user.
// Running as an ordinary user, the user stays itself and files of another user cannot be made.
class ActingUser {
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kUsers = 100;

    ActingUser() {
        if (::geteuid() != 0) {
            uid_ = ::geteuid();
            gid_ = ::getegid();
            return;
        }
        root_ = true;
        uid_ = kNobody;
        gid_ = kUsers;
    }
    ~ActingUser() { stop(); }
    ActingUser(const ActingUser&) = delete;
    ActingUser& operator=(const ActingUser&) = delete;

    // Whether files of another user (root's) can be set up for the case.
    bool hasAnotherUser() const { return root_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    // From here the file system sees the acting user; false when the switch did not happen.
    bool start() {
        if (!root_) {
            return true;
        }
        ::setfsgid(gid_);
        ::setfsuid(uid_);
        acting_ = true;
        return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == uid_ &&
               static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))) == gid_;
    }
    void stop() {
        if (acting_) {
            ::setfsuid(0);
            ::setfsgid(0);
            acting_ = false;
        }
    }

private:
    bool root_ = false;
    bool acting_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// Who owns the file a case starts from.
enum class Owner { actingUser, rootOfUsers, root };

} // namespace

Q_DECLARE_METATYPE(FailingDevice::Failure)
Q_DECLARE_METATYPE(Owner)

class CheckedFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void deviceFailingAfterEveryByte_data();
    void deviceFailingAfterEveryByte();
    void fileLimitAnywhere_data();
    void fileLimitAnywhere();
    void fullSmallFileSystem_data();
    void fullSmallFileSystem();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void writesThroughSymbolicLinks_data();
    void writesThroughSymbolicLinks();
    void linkLoopIsRefused();
    void linkToANameThatIsNotText();
    void longNames_data();
    void longNames();
    void permissions();
    void keepsTheFileAsItWas_data();
    void keepsTheFileAsItWas();
    void refusesAFileTheUserMayNotWrite_data();
    void refusesAFileTheUserMayNotWrite();
    void failedRewriteInPlacePutsTheOldBytesBack();

private:
    QByteArray report_;
};

void CheckedFileTest::initTestCase() {
    report_ = workedExampleReport();
    QVERIFY(report_.startsWith("%PDF-"));
    QVERIFY(report_.trimmed().endsWith("%%EOF"));
    qInfo("report of %lld bytes", static_cast<long long>(report_.size()));
}

void CheckedFileTest::deviceFailingAfterEveryByte_data() {
    QTest::addColumn<FailingDevice::Failure>("failure");
    QTest::addColumn<qint64>("largestWrite");
    QTest::addColumn<QString>("reason"); // %1 the bytes taken, %2 all bytes
    const QString stopped = QStringLiteral("writing stopped after %1 of %2 bytes");
    QTest::newRow("fails with a reason")
        << FailingDevice::Failure::withReason << qint64(1) << FailingDevice::kReason;
    QTest::newRow("fails with a reason, in pieces")
        << FailingDevice::Failure::withReason << qint64(4096) << FailingDevice::kReason;
    QTest::newRow("takes nothing")
        << FailingDevice::Failure::takesNothing << qint64(1 << 30) << stopped;
    QTest::newRow("fails without a reason")
        << FailingDevice::Failure::withoutReason << qint64(1 << 30) << stopped;
}

// For every length the device takes, from none to all but the last byte of the report: a
// failure, with the device's reason or one that says how far it got, and never success.
void CheckedFileTest::deviceFailingAfterEveryByte() {
    QFETCH(FailingDevice::Failure, failure);
    QFETCH(qint64, largestWrite);
    QFETCH(QString, reason);
    const qint64 size = report_.size();
    // Writes of one byte each cost a call per byte: then the lengths up to a few pages, and from
    // there every 97th, cover every position of a page and of a write in the loop.
    const qint64 step = largestWrite == 1 ? 97 : 1;
    for (qint64 limit = 0; limit < size; limit += (largestWrite == 1 && limit > 8192) ? step : 1) {
        FailingDevice device(limit, failure, largestWrite);
        const QString got = k52::writeAllBytes(device, report_);
        const QString expected =
            reason.contains(QLatin1String("%1")) ? reason.arg(limit).arg(size) : reason;
        if (got != expected || device.received() != limit) {
            QFAIL(qPrintable(QStringLiteral("after %1 of %2 bytes: \"%3\", %4 taken")
                                 .arg(limit)
                                 .arg(size)
                                 .arg(got)
                                 .arg(device.received())));
        }
    }
    FailingDevice whole(size, failure, largestWrite);
    QCOMPARE(k52::writeAllBytes(whole, report_), QString());
    QCOMPARE(whole.received(), size);
}

void CheckedFileTest::fileLimitAnywhere_data() {
    QTest::addColumn<qint64>("limit"); // bytes the file may hold; below 0, counted from the end
    QTest::addColumn<bool>("older");
    const std::pair<const char*, qint64> limits[] = {{"nothing", 0},
                                                     {"one byte", 1},
                                                     {"one page", 4096},
                                                     {"the middle", 30000},
                                                     {"all but the last byte", -1}};
    for (const auto& [name, limit] : limits) {
        QTest::addRow("%s, new file", name) << limit << false;
        QTest::addRow("%s, older file", name) << limit << true;
    }
}

// A real write that fails part way, as on a full disk: the system's reason, no file under the
// name (or the older one as it was), and no temporary file left.
void CheckedFileTest::fileLimitAnywhere() {
    QFETCH(qint64, limit);
    QFETCH(bool, older);
    if (limit < 0) {
        limit += report_.size();
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    if (older) {
        writeOlder(path);
    }
    QString reason;
    {
        const FileSizeLimit limited(rlim_t{static_cast<rlim_t>(limit)});
        reason = k52::writeFileChecked(path, report_);
    }
    QCOMPARE(reason, QStringLiteral("File too large"));
    QCOMPARE(folderEntries(folder.path()), older ? QStringList{"report.pdf"} : QStringList());
    if (older) {
        QCOMPARE(fileBytes(path), kOlder);
    }
}

void CheckedFileTest::fullSmallFileSystem_data() {
    QTest::addColumn<bool>("older");
    QTest::newRow("new file") << false;
    QTest::newRow("older file") << true;
}

void CheckedFileTest::fullSmallFileSystem() {
    QFETCH(bool, older);
    const SmallFileSystem disk(64);
    if (!disk.mounted()) {
        QSKIP(qPrintable(disk.whyNot()));
    }
    const QString path = disk.filePath(QStringLiteral("report.pdf"));
    if (older) {
        writeOlder(path);
    }
    QVERIFY(report_.size() > 64 * 1024);
    QCOMPARE(k52::writeFileChecked(path, report_), QStringLiteral("No space left on device"));
    QCOMPARE(folderEntries(disk.path()), older ? QStringList{"report.pdf"} : QStringList());
    if (older) {
        QCOMPARE(fileBytes(path), kOlder);
    }
    // What fits is written.
    QCOMPARE(k52::writeFileChecked(path, "%PDF-1.4 small\n"), QString());
    QCOMPARE(fileBytes(path), QByteArray("%PDF-1.4 small\n"));
}

void CheckedFileTest::refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device node") << "device";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a FIFO") << "link to fifo";
}

void CheckedFileTest::refusesWhatIsNotARegularFile() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString special = folder.filePath(QStringLiteral("special"));
    const QByteArray name = QFile::encodeName(special);
    mode_t type = S_IFIFO;
    if (kind == QLatin1String("device")) {
        type = S_IFCHR;
        // The same device as /dev/null, in a scratch folder: were it replaced, nothing is lost.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            QSKIP("making a device node needs root");
        }
    } else if (kind == QLatin1String("folder")) {
        type = S_IFDIR;
        QVERIFY(QDir().mkdir(special));
    } else {
        QCOMPARE(::mkfifo(name.constData(), 0666), 0);
    }
    QString path = special;
    if (kind == QLatin1String("link to fifo")) {
        path = folder.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(QStringLiteral("special"), path));
    }
    QCOMPARE(k52::writeFileChecked(path, report_), path + QStringLiteral(" is not a regular file"));
    struct stat status {};
    QCOMPARE(::lstat(name.constData(), &status), 0);
    QCOMPARE(status.st_mode & S_IFMT, type);
    QCOMPARE(folderEntries(folder.path()), kind == QLatin1String("link to fifo")
                                               ? QStringList({"link", "special"})
                                               : QStringList{"special"});
}

void CheckedFileTest::writesThroughSymbolicLinks_data() {
    QTest::addColumn<QString>("linkTarget"); // as the link holds it; "target/" is another folder
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("throughALink"); // a link to a link to the file
    QTest::newRow("absolute, to a file") << "@/target/report.pdf" << true << false;
    QTest::newRow("relative, to a file") << "target/report.pdf" << true << false;
    QTest::newRow("through a second link") << "target/report.pdf" << true << true;
    QTest::newRow("to no file yet") << "target/report.pdf" << false << false;
}

// The link stays a link; the file it names gets the bytes, its new version made beside it.
void CheckedFileTest::writesThroughSymbolicLinks() {
    QFETCH(QString, linkTarget);
    QFETCH(bool, older);
    QFETCH(bool, throughALink);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("target")));
    const QString file = folder.filePath(QStringLiteral("target/report.pdf"));
    if (older) {
        writeOlder(file);
    }
    linkTarget.replace(QLatin1Char('@'), folder.path());
    const QString link = folder.filePath(QStringLiteral("link.pdf"));
    QString path = link;
    QCOMPARE(
        ::symlink(QFile::encodeName(linkTarget).constData(), QFile::encodeName(link).constData()),
        0);
    if (throughALink) {
        path = folder.filePath(QStringLiteral("outer.pdf"));
        QVERIFY(QFile::link(QStringLiteral("link.pdf"), path));
    }
    QCOMPARE(k52::writeFileChecked(path, report_), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), file);
    QCOMPARE(fileBytes(file), report_);
    QCOMPARE(folderEntries(folder.filePath(QStringLiteral("target"))), QStringList{"report.pdf"});
    QCOMPARE(folderEntries(folder.path()), throughALink
                                               ? QStringList({"link.pdf", "outer.pdf", "target"})
                                               : QStringList({"link.pdf", "target"}));
}

void CheckedFileTest::linkLoopIsRefused() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.pdf"));
    QVERIFY(QFile::link(QStringLiteral("b.pdf"), path));
    QVERIFY(QFile::link(QStringLiteral("a.pdf"), folder.filePath(QStringLiteral("b.pdf"))));
    QCOMPARE(k52::writeFileChecked(path, report_),
             QStringLiteral("Too many levels of symbolic links"));
    QCOMPARE(folderEntries(folder.path()), QStringList({"a.pdf", "b.pdf"}));
}

// A link may name a file whose name is not valid UTF-8 (a Latin-1 name from an older system): the
// bytes reach that file, and no other file appears under a name of replacement characters.
void CheckedFileTest::linkToANameThatIsNotText() {
    QTemporaryDir folder;
    const QByteArray base = QFile::encodeName(folder.path()) + '/';
    const QByteArray target = base + "caf\xE9.pdf";
    const int descriptor = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(descriptor >= 0);
    QCOMPARE(::write(descriptor, kOlder.constData(), kOlder.size()), ssize_t(kOlder.size()));
    ::close(descriptor);
    QCOMPARE(::symlink("caf\xE9.pdf", (base + "link.pdf").constData()), 0);
    QCOMPARE(k52::writeFileChecked(folder.filePath(QStringLiteral("link.pdf")), report_),
             QString());
    const QByteArray written = rawBytes(target);
    const QList<QByteArray> entries = rawEntries(base);
    ::unlink(target.constData()); // which QTemporaryDir cannot name
    QCOMPARE(written, report_);
    QCOMPARE(entries, QList<QByteArray>({"caf\xE9.pdf", "link.pdf"}));
}

void CheckedFileTest::longNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("232 bytes") << QString(228, QLatin1Char('r')) + QStringLiteral(".pdf");
    QTest::newRow("233 bytes") << QString(229, QLatin1Char('r')) + QStringLiteral(".pdf");
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('r')) + QStringLiteral(".pdf");
    QTest::newRow("255 bytes of two-byte letters")
        << QString(125, QChar(0x00E9)) + QStringLiteral("x.pdf");
    QTest::newRow("255 bytes of three-byte letters")
        << QString(83, QChar(0x65E5)) + QStringLiteral("xx.pdf");
}

// Every name the folder takes can be saved to, new or replaced: the temporary name beside it is
// shortened to fit.
void CheckedFileTest::longNames() {
    QFETCH(QString, name);
    QVERIFY(QFile::encodeName(name).size() <= 255);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QCOMPARE(k52::writeFileChecked(path, kOlder), QString());
    QCOMPARE(k52::writeFileChecked(path, report_), QString());
    QCOMPARE(fileBytes(path), report_);
    QCOMPARE(folderEntries(folder.path()), QStringList{name});
}

void CheckedFileTest::keepsTheFileAsItWas_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("secondLink");
    QTest::addColumn<bool>("inPlace"); // the same inode afterwards
    QTest::newRow("the user's file, 0640") << 0777 << Owner::actingUser << 0640 << false << false;
    QTest::newRow("with a second hard link") << 0777 << Owner::actingUser << 0644 << true << true;
    QTest::newRow("root:users 0660 by a member of users")
        << 0777 << Owner::rootOfUsers << 0660 << false << true;
    QTest::newRow("read-only folder, writable file")
        << 0555 << Owner::actingUser << 0644 << false << true;
    QTest::newRow("sticky folder, the user's own file")
        << 01777 << Owner::actingUser << 0644 << false << false;
    QTest::newRow("sticky folder, another's writable file")
        << 01777 << Owner::rootOfUsers << 0666 << false << true;
}

// A replaced file keeps its owner, group, mode and links; where a rename cannot keep them, or the
// folder allows none, it is rewritten in place.
void CheckedFileTest::keepsTheFileAsItWas() {
    QFETCH(int, folderMode);
    QFETCH(Owner, owner);
    QFETCH(int, fileMode);
    QFETCH(bool, secondLink);
    QFETCH(bool, inPlace);
    ActingUser user;
    if (owner != Owner::actingUser && !user.hasAnotherUser()) {
        QSKIP("a file of another user can only be made when the test runs as root");
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    const QString other = folder.filePath(QStringLiteral("other.pdf"));
    const QByteArray name = QFile::encodeName(path);
    writeOlder(path);
    if (secondLink) {
        QCOMPARE(::link(name.constData(), QFile::encodeName(other).constData()), 0);
    }
    const uid_t uid = owner == Owner::actingUser ? user.uid() : 0;
    const gid_t gid = owner == Owner::actingUser ? user.gid() : ActingUser::kUsers;
    QCOMPARE(::chown(name.constData(), uid, gid), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(fileMode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), mode_t(folderMode)), 0);
    const struct stat before = statusOf(path);
    QString reason;
    {
        QVERIFY(user.start());
        reason = k52::writeFileChecked(path, report_);
        user.stop();
    }
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    QCOMPARE(reason, QString());
    QCOMPARE(fileBytes(path), report_);
    const struct stat after = statusOf(path);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    QCOMPARE(after.st_nlink, before.st_nlink);
    if (secondLink) {
        QCOMPARE(fileBytes(other), report_);
    }
    QCOMPARE(folderEntries(folder.path()).size(), secondLink ? 2 : 1);
}

void CheckedFileTest::refusesAFileTheUserMayNotWrite_data() {
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<int>("fileMode");
    QTest::newRow("the user's own file, 0444") << Owner::actingUser << 0444;
    QTest::newRow("another user's 0644 in a shared folder") << Owner::root << 0644;
}

// Though the folder would allow replacing it, the file's own permission decides, as for ">".
void CheckedFileTest::refusesAFileTheUserMayNotWrite() {
    QFETCH(Owner, owner);
    QFETCH(int, fileMode);
    ActingUser user;
    if (owner != Owner::actingUser && !user.hasAnotherUser()) {
        QSKIP("a file of another user can only be made when the test runs as root");
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    const QByteArray name = QFile::encodeName(path);
    writeOlder(path);
    QCOMPARE(::chown(name.constData(), owner == Owner::actingUser ? user.uid() : 0,
                     owner == Owner::actingUser ? user.gid() : 0),
             0);
    QCOMPARE(::chmod(name.constData(), mode_t(fileMode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    QString reason;
    {
        QVERIFY(user.start());
        reason = k52::writeFileChecked(path, report_);
        user.stop();
    }
    QCOMPARE(reason, QStringLiteral("Permission denied"));
    QCOMPARE(fileBytes(path), kOlder);
    QCOMPARE(folderEntries(folder.path()), QStringList{"report.pdf"});
}

// A rewrite in place that fails part way (here at the file size limit) leaves the old bytes
// under every name, says so, and leaves no backup behind.
void CheckedFileTest::failedRewriteInPlacePutsTheOldBytesBack() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    const QString other = folder.filePath(QStringLiteral("other.pdf"));
    writeOlder(path);
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    QVERIFY(report_.size() > 30000);
    QString reason;
    {
        const FileSizeLimit limited(30000);
        reason = k52::writeFileChecked(path, report_);
    }
    QCOMPARE(reason, QStringLiteral("File too large; the file keeps its earlier content"));
    QCOMPARE(fileBytes(path), kOlder);
    QCOMPARE(fileBytes(other), kOlder);
    QCOMPARE(folderEntries(folder.path()), QStringList({"other.pdf", "report.pdf"}));
}

// A new file as the umask allows it; a replaced one as it was, not the temporary's 0600.
void CheckedFileTest::permissions() {
    QTemporaryDir folder;
    const mode_t previous = ::umask(022);
    const QString created = folder.filePath(QStringLiteral("new.pdf"));
    const QString replaced = folder.filePath(QStringLiteral("old.pdf"));
    writeOlder(replaced);
    ::chmod(QFile::encodeName(replaced).constData(), 0640);
    const QString first = k52::writeFileChecked(created, report_);
    const QString second = k52::writeFileChecked(replaced, report_);
    ::umask(previous);
    QCOMPARE(first, QString());
    QCOMPARE(second, QString());
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(created).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0644));
    QCOMPARE(::stat(QFile::encodeName(replaced).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(fileBytes(replaced), report_);
}

QTEST_MAIN(CheckedFileTest)
#include "checkedfile_test.moc"
