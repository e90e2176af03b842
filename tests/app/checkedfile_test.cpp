// SPDX-License-Identifier: Apache-2.0
// The checked writer: every byte written or a reason given, the target whole or untouched, and
// nothing but a regular file (or a link to one) ever written.

#include "app/assessmentreport.h"
#include "app/checkedfile.h"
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

#include <csignal>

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

} // namespace

Q_DECLARE_METATYPE(FailingDevice::Failure)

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
    void permissions();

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
