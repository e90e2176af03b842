// SPDX-License-Identifier: Apache-2.0
// A report carries its inputs: the site document attached to its PDF the standard way (listed by
// pdfdetach), its SHA-256 on the sign-off page; the report opens as that site, and --verify
// recomputes its figures, catching a figure edited in its text and an attachment replaced.

#include "app/report/reportinputs.h"
#include "app/report/reportverify.h"
#include "app/site/siteassessment.h"
#include "app/site/sitefile.h"
#include "app/site/sitereport.h"
#include "app/site/sitewindow.h"
#include "tests/app/pdftext.h"
#include "tests/app/reportdetailstesting.h"
#include "tests/app/windowtesting.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextStream>

#include <variant>

namespace {

const Entry kWorkedExample{2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"};

// The worked example at 18 000 W and a dipole on a mast at 300 W, with a report number.
k52::Site twoTransmitters() {
    k52::Site site;
    site.name = QStringLiteral("roof-12");
    k52::Transmitter gsm;
    gsm.label = QStringLiteral("GSM 900");
    gsm.selection = {2, 3, 2};
    gsm.fields[static_cast<std::size_t>(k52::Field::freq)] = QStringLiteral("900");
    gsm.fields[static_cast<std::size_t>(k52::Field::h_txt)] = QStringLiteral("20");
    gsm.fields[static_cast<std::size_t>(k52::Field::h2_txt)] = QStringLiteral("15");
    gsm.fields[static_cast<std::size_t>(k52::Field::d_txt)] = QStringLiteral("30");
    gsm.fields[static_cast<std::size_t>(k52::Field::Asl_txt)] = QStringLiteral("-10");
    gsm.eirpW = 18000;
    k52::Transmitter fm;
    fm.label = QStringLiteral("FM");
    fm.selection = {1, 1, 1};
    fm.fields[static_cast<std::size_t>(k52::Field::h_txt)] = QStringLiteral("25");
    fm.eirpW = 300;
    site.transmitters = {gsm, fm};
    site.details.reportNumber = QStringLiteral("R-2026-017");
    site.details.revision = QStringLiteral("B");
    return site;
}

k52::AssessmentReport siteReportOf(const k52::Site& site,
                                   const k52::RegionalSymbols& symbols = {}) {
    const k52::SiteCaptions captions{{"100 - 400 MHz", "400 - 2 000 MHz", "2 000 - 300 000 MHz"},
                                     {"Half-wave dipole", "Broad coverage", "High gain"}};
    return k52::siteReport(site, captions, k52::defaultSketchFolders(), symbols,
                           QDateTime::currentDateTime());
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Verdict {
    int status;
    QString said;
};

Verdict verify(const QString& path) {
    QString said;
    QTextStream out(&said);
    const int status = k52::verifyReport(path, out);
    out.flush();
    return {status, said};
}

} // namespace

Q_DECLARE_METATYPE(k52::RegionalSymbols)

class ReportInputsTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void singleReportCarriesThePress_data();
    void singleReportCarriesThePress();
    void siteReportAgreesWithItsInputs_data();
    void siteReportAgreesWithItsInputs();
    void editedFigureIsCaught_data();
    void editedFigureIsCaught();
    void replacedAttachmentIsCaught();
    void reportWithoutInputsIsUnreadable();
    void reportOpensAsItsSite();
    void everyDetailIsSavedAndReported();

private:
    QTemporaryDir dir_;
};

// The single report's attachment is the press as a site of one transmitter; its SHA-256 is
// printed, and pdfdetach lists and saves it. Without an EIRP that reads the transmitter's is
// 0 W, which the report does not judge.
void ReportInputsTest::singleReportCarriesThePress_data() {
    QTest::addColumn<QString>("eirpText");
    QTest::addColumn<double>("eirp");
    QTest::newRow("eirp") << "10000" << 10000.0;
    QTest::newRow("noEirp") << "" << 0.0;
    QTest::newRow("unreadableEirp") << "1.2.3" << 0.0;
}

void ReportInputsTest::singleReportCarriesThePress() {
    QFETCH(QString, eirpText);
    QFETCH(double, eirp);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("roof-12"));
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), eirpText);
    const QString pdf = dir_.filePath(QStringLiteral("single.pdf"));
    w->dialogs.setNextFileName(pdf);
    clickControl(w->control(QStringLiteral("saveReportButton")));
    QVERIFY(w->dialogs.messages.isEmpty());

    const QString listed =
        k52::test::toolOutput(QStringLiteral(K52_PDFDETACH), {QStringLiteral("-list"), pdf});
    QCOMPARE(listed, QStringLiteral("1 embedded files\n1: report-inputs.k52site\n"));
    const QString saved = dir_.filePath(QStringLiteral("saved.k52site"));
    k52::test::toolOutput(
        QStringLiteral(K52_PDFDETACH),
        {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), saved, pdf});
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray inputs = file.readAll();
    QVERIFY(k52::test::pdfText(pdf).contains(QStringLiteral("SHA-256: ") + k52::sha256Hex(inputs)));
    const auto read = k52::readSiteFile(inputs);
    QVERIFY(std::holds_alternative<k52::Site>(read));
    const k52::Site& site = std::get<k52::Site>(read);
    QCOMPARE(site.name, QStringLiteral("roof-12"));
    QCOMPARE(site.transmitters.size(), std::size_t{1});
    const k52::Transmitter& t = site.transmitters.front();
    QCOMPARE(t.selection, (k52::choice{2, 3, 2}));
    QCOMPARE(t.fields[static_cast<std::size_t>(k52::Field::h2_txt)], QStringLiteral("15"));
    QCOMPARE(t.eirpW, eirp);

    const Verdict verdict = verify(pdf);
    QCOMPARE(verdict.status, k52::kReportAgrees);
    QVERIFY2(verdict.said.contains(QStringLiteral("made by k52-calculator " K52_VERSION)),
             qPrintable(verdict.said));
    QVERIFY2(verdict.said.contains(
                 QStringLiteral("transmitter 1 \"Transmitter 1\": candidates, thresholds, "
                                "ratios and verdicts agree")),
             qPrintable(verdict.said));
}

// The figures are recomputed in the regional marks the report prints: groups of a narrow
// no-break space and a minus sign of its own, the Indian grouping.
void ReportInputsTest::siteReportAgreesWithItsInputs_data() {
    QTest::addColumn<k52::RegionalSymbols>("symbols");
    QTest::newRow("english") << k52::RegionalSymbols{};
    QTest::newRow("german") << k52::RegionalSymbols{",", ".", {3}, "-"};
    QTest::newRow("french") << k52::RegionalSymbols{",", "\u202F", {3}, "\u2212"};
    QTest::newRow("indian") << k52::RegionalSymbols{".", ",", {3, 2}, "-"};
}

void ReportInputsTest::siteReportAgreesWithItsInputs() {
    QFETCH(k52::RegionalSymbols, symbols);
    const k52::Site site = twoTransmitters();
    k52::AssessmentReport report = siteReportOf(site, symbols);
    QCOMPARE(report.inputs, k52::siteFileBytes(site));
    const QString pdf = dir_.filePath(QStringLiteral("site.pdf"));
    QCOMPARE(k52::saveReportPdf(std::move(report), pdf), QString());
    const Verdict verdict = verify(pdf);
    QCOMPARE(verdict.status, k52::kReportAgrees);
    for (const QString& line :
         {QStringLiteral("transmitter 1 \"GSM 900\": candidates, thresholds, ratios and verdicts "
                         "agree"),
          QStringLiteral("transmitter 2 \"FM\": candidates, thresholds, ratios and verdicts agree"),
          QStringLiteral("site: sums and verdicts agree"), QStringLiteral("every figure agrees")}) {
        QVERIFY2(verdict.said.contains(line), qPrintable(verdict.said));
    }
}

// A figure of the text changed, the attachment and its printed SHA-256 untouched: the
// candidate and threshold of 45,804.42 W (the table prints no unit), a ratio in the table only
// (also printed, unchanged, in the transmitter's own verdict line), and the site's sum (0.393 +
// 0.02257).
void ReportInputsTest::editedFigureIsCaught_data() {
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("caught");
    QTest::newRow("candidate") << "45,804.42 W"
                               << "45,804.43 W"
                               << "transmitter 1 \"GSM 900\": DIFFERS: the report does not print "
                                  "\"Candidate 1: 45,804.42 W\", \"General public: 45,804.42 W\"";
    QTest::newRow("tableRatio") << ">39.3 %<"
                                << ">29.3 %<"
                                << "transmitter 1 \"GSM 900\": DIFFERS: the report does not print "
                                   "\"45,804.42 229,022.1 18,000 39.3 % 7.9 %\"";
    QTest::newRow("siteSum") << "sum 0.4156"
                             << "sum 0.3156"
                             << "site: DIFFERS: the report does not print \"General public: "
                                "compliant (sum 0.4156, 41.56 % of the limit)\"";
}

void ReportInputsTest::editedFigureIsCaught() {
    QFETCH(QString, printed);
    QFETCH(QString, edited);
    QFETCH(QString, caught);
    k52::AssessmentReport report = siteReportOf(twoTransmitters());
    // A space in a figure may stand as a no-break space, in the text or as an entity; the edit
    // keeps each one as it was.
    QString pattern;
    QString replacement;
    const QStringList printedParts = printed.split(QLatin1Char(' '));
    const QStringList editedParts = edited.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < printedParts.size(); ++i) {
        if (i > 0) {
            pattern += QStringLiteral("( |\u00A0|&nbsp;|&#160;)");
            replacement += QStringLiteral("\\%1").arg(i);
        }
        pattern += QRegularExpression::escape(printedParts[i]);
        replacement += editedParts[i];
    }
    const QRegularExpression figure(pattern);
    int piecesEdited = 0;
    for (const std::unique_ptr<QTextDocument>& piece : report.pieces) {
        const QString html = piece->toHtml();
        if (html.contains(figure)) {
            piece->setHtml(QString(html).replace(figure, replacement));
            ++piecesEdited;
        }
    }
    QVERIFY(piecesEdited > 0);
    const QString pdf = dir_.filePath(QStringLiteral("edited.pdf"));
    QCOMPARE(k52::saveReportPdf(std::move(report), pdf), QString());
    const Verdict verdict = verify(pdf);
    QCOMPARE(verdict.status, k52::kReportDiffers);
    QVERIFY2(verdict.said.contains(caught), qPrintable(verdict.said));
    QVERIFY2(verdict.said.contains(QStringLiteral("transmitter 2 \"FM\": candidates, thresholds, "
                                                  "ratios and verdicts agree")),
             qPrintable(verdict.said));
}

// Another site document attached over the first, by a further update of the file.
void ReportInputsTest::replacedAttachmentIsCaught() {
    const k52::Site site = twoTransmitters();
    const QByteArray original = k52::reportPdf(siteReportOf(site));
    k52::Site other = site;
    other.transmitters[0].eirpW = 50000;
    const QByteArray replaced =
        k52::withInputsAttached(original, k52::siteFileBytes(other), QDateTime::currentDateTime());
    QVERIFY(!replaced.isEmpty());
    const QString pdf = dir_.filePath(QStringLiteral("replaced.pdf"));
    QVERIFY(writeBytes(pdf, replaced));
    QCOMPARE(k52::test::toolOutput(QStringLiteral(K52_PDFDETACH), {QStringLiteral("-list"), pdf}),
             QStringLiteral("1 embedded files\n1: report-inputs.k52site\n"));
    const Verdict verdict = verify(pdf);
    QCOMPARE(verdict.status, k52::kReportDiffers);
    QVERIFY2(verdict.said.contains(QStringLiteral("inputs: DIFFER: the attached "
                                                  "report-inputs.k52site has SHA-256 ") +
                                   k52::sha256Hex(k52::siteFileBytes(other))),
             qPrintable(verdict.said));
}

void ReportInputsTest::reportWithoutInputsIsUnreadable() {
    k52::AssessmentReport report = siteReportOf(twoTransmitters());
    report.inputs.clear();
    const QString bare = dir_.filePath(QStringLiteral("bare.pdf"));
    QCOMPARE(k52::saveReportPdf(std::move(report), bare), QString());
    Verdict verdict = verify(bare);
    QCOMPARE(verdict.status, k52::kReportUnreadable);
    QVERIFY2(verdict.said.contains(QStringLiteral("the report carries no inputs")),
             qPrintable(verdict.said));

    const QString notPdf = dir_.filePath(QStringLiteral("not.pdf"));
    QVERIFY(writeBytes(notPdf, "site,h\nroof,20\n"));
    verdict = verify(notPdf);
    QCOMPARE(verdict.status, k52::kReportUnreadable);
    QVERIFY2(verdict.said.contains(QStringLiteral("cannot be read")), qPrintable(verdict.said));
}

// The window opens a report's PDF as the site it was made from, and says so.
void ReportInputsTest::reportOpensAsItsSite() {
    const k52::Site site = twoTransmitters();
    const QString pdf = dir_.filePath(QStringLiteral("roof-12 report.pdf"));
    QCOMPARE(k52::saveReportPdf(siteReportOf(site), pdf), QString());
    QVERIFY(w->window.openSiteFile(pdf));
    auto* window = w->control<SiteWindow>(QStringLiteral("siteWindow"));
    QVERIFY(window != nullptr);
    QCOMPARE(window->site(), site);
    auto* origin = window->findChild<QLabel*>(QStringLiteral("reportLabel"));
    QCOMPARE(origin->text(), QStringLiteral("Opened the site of report R-2026-017, revision B, "
                                            "from roof-12 report.pdf"));
    QVERIFY(origin->isVisible());
    QVERIFY(w->dialogs.messages.isEmpty());
}

// Every detail the site keeps comes back from its file and reaches the report. A member added to
// ReportDetails stops the binding below compiling: give it a row of kSiteDetailKeys (or, if it
// is the user's like the assessor, leave it out of the site) and a value here.
void ReportInputsTest::everyDetailIsSavedAndReported() {
    k52::Site site = twoTransmitters();
    k52::ReportDetails& details = site.details;
    auto& [reportNumber, revision, dateOfIssue, assessor, organisation, operatorName, siteAddress,
           latitude, longitude, notes] = details;
    reportNumber = QStringLiteral("R-77");
    revision = QStringLiteral("C");
    dateOfIssue = QStringLiteral("2026-11-30");
    assessor.clear();     // the user's, remembered between runs, not the site's
    organisation.clear(); // the same
    operatorName = QStringLiteral("Netz AG");
    siteAddress = QStringLiteral("Hauptstra\u00DFe 1\n12345 Stadt");
    latitude = 48.1374;
    longitude = -33.8688;
    notes = QStringLiteral("Roof access by the north stair");

    const auto read = k52::readSiteFile(k52::siteFileBytes(site));
    QVERIFY(std::holds_alternative<k52::Site>(read));
    QCOMPARE(std::get<k52::Site>(read).details, details);

    QString text;
    for (const auto& piece : siteReportOf(std::get<k52::Site>(read)).pieces) {
        text += piece->toPlainText() + QLatin1Char(' ');
    }
    text = text.simplified();
    for (const QString& shown :
         {QStringLiteral("Report number: R-77"), QStringLiteral("Revision: C"),
          QStringLiteral("Date of issue: 2026-11-30"), QStringLiteral("Operator: Netz AG"),
          QStringLiteral("Site address: Hauptstra\u00DFe 1 12345 Stadt"),
          QStringLiteral("Latitude: 48.1374\u00B0 N"), QStringLiteral("Longitude: 33.8688\u00B0 W"),
          QStringLiteral("Notes: Roof access by the north stair")}) {
        QVERIFY2(text.contains(shown), qPrintable(shown));
    }
}

QTEST_MAIN(ReportInputsTest)
#include "reportinputs_test.moc"
