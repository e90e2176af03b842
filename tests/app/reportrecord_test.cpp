// SPDX-License-Identifier: Apache-2.0
// The report as a record, read back from its PDF with pdftotext: the report's details, the
// method written out for one cell of each shape, the reference level of each range and the
// sign-off block; and the details that reach the report from the window's dialog.

#include "app/report/assessmentreport.h"
#include "app/report/pdfinfo.h"
#include "app/site/sitereport.h"
#include "app/window/localesymbols.h"
#include "app/window/sketchfiles.h"
#include "calc/showresults.h"
#include "tests/app/pdftext.h"
#include "tests/app/reportdetailstesting.h"
#include "tests/app/windowtesting.h"
#include "tests/calc/fieldtexts.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The texts of the fields a press reads, by field; the others stay disabled.
struct FieldTexts {
    // Implicit on purpose, so that a row can write its fields as a plain braced list. The default
    // argument also gives the default constructor that a type kept in a QVariant, as Qt Test keeps
    // its columns, has to have.
    FieldTexts(std::initializer_list<std::pair<k52::Field, const char*>> texts = {})
        : items(texts) {}
    // Holds the pointers as given, not copies of the text, so they must outlive the object; string
    // literals do.
    std::vector<std::pair<k52::Field, const char*>> items;
};

// The PDF's text as laid out (or, with "-raw", in the order it was drawn) with every run of
// white space made one space; a word that pdftotext shows hyphenated at a line's end is joined
// again.
QString pdfText(const QString& path, const QString& mode = QStringLiteral("-layout")) {
    // The mode goes to pdftotext as its one option here, so "-layout" and "-raw" replace each
    // other and are not combined.
    QString text = k52::test::pdfRawText(path, {mode});
    // Has to come before simplified(), which would turn the line break into a space and leave
    // "general- public". The hyphen itself is kept, as the words broken there have one of their
    // own: "general-" and "public" on the next line become "general-public".
    text.replace(QRegularExpression(QStringLiteral("-[ \\t]*\\n\\s*")), QStringLiteral("-"));
    // Column gaps, line ends and the form feeds between pages all become one space, so a test can
    // look for a table row or a wrapped sentence as one string.
    return text.simplified();
}

// A PDF text string as written: a literal "(...)" with its escapes, or "<hex>"; UTF-16 after
// its byte order mark, else one byte a character.
QString pdfTextString(const QByteArray& written) {
    // Expects the string with its delimiters still on: the hex form drops its first and last
    // character, and the literal form's loop starts after "(" and stops before ")".
    QByteArray bytes;
    if (written.startsWith('<')) {
        bytes = QByteArray::fromHex(written.mid(1, written.size() - 2));
    } else {
        for (qsizetype i = 1; i + 1 < written.size(); ++i) {
            // Plain characters are copied byte for byte; decoding waits until all bytes are known,
            // since the byte order mark itself may be written as escapes.
            if (written[i] != '\\') {
                bytes += written[i];
            } else if (written[++i] >= '0' && written[i] <= '7') {
                // The condition has already moved i past the backslash, so both remaining branches
                // start at the escaped character. An octal escape has one to three digits: "\376"
                // is 254, the 0xFE that starts a byte order mark, and in "\0001" the "1" is a
                // character of its own.
                qsizetype end = i;
                while (end < i + 3 && written[end] >= '0' && written[end] <= '7') {
                    ++end;
                }
                bytes += char(written.mid(i, end - i).toInt(nullptr, 8));
                // Stops on the escape's last digit, because the loop's own ++i then steps to the
                // character after it.
                i = end - 1;
            } else {
                // An escaped parenthesis or backslash stands for itself.
                bytes += written[i];
            }
        }
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QString text;
        // Starts after the two bytes of the mark and takes a high and a low byte at a time; an odd
        // byte at the end is left out.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            // Without the uchar casts a byte from 0x80 up could be negative where char is signed,
            // and would fill the high bits. The bytes 0x09 0x2E give U+092E, a Devanagari letter.
            // A character beyond U+FFFF arrives as its two surrogates, which is how QString holds
            // it too.
            text += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
        }
        return text;
    }
    return QString::fromLatin1(bytes);
}

// Every /Title the PDF's bytes hold, those its updates replaced included.
QStringList pdfTitles(const QByteArray& pdf) {
    // The literal form takes either a backslash with the character after it or anything but a
    // backslash and ")". So "\)" does not end the title, but a bare ")" does: parentheses inside a
    // title have to be escaped for it to be read whole. A title inside a compressed stream is not
    // found.
    static const QRegularExpression title(
        QStringLiteral("/Title\\s*(\\((?:\\\\.|[^\\\\)])*\\)|<[0-9A-Fa-f]*>)"));
    QStringList titles;
    // Latin-1 maps each byte to one character and back, so toLatin1() below gives pdfTextString
    // the very bytes of the file. The string has a name because the matches are read from it while
    // the loop runs.
    const QString latin = QString::fromLatin1(pdf);
    for (const QRegularExpressionMatch& match : title.globalMatch(latin)) {
        titles << pdfTextString(match.captured(1).toLatin1());
    }
    // In the order of the file: an update appended to the PDF puts its title after the one it
    // replaces.
    return titles;
}

// Takes the way of a press without a window: field states, then the evaluation, then the record.
// Empty if recordPress makes no record of the outcome, so a test checks the result before it uses
// it.
std::optional<k52::AssessedPress> pressOf(const k52::choice& selection, const FieldTexts& texts) {
    const k52::FieldStates fields = k52::testing::enabledFields(texts.items);
    k52::PressDetails details;
    // Fills `details` as well as returning the outcome, and recordPress needs both, so the order
    // of the two calls is fixed.
    const k52::PressOutcome outcome = k52::evaluatePress(selection, fields, &details);
    std::optional<k52::PressRecord> record = k52::recordPress(selection, outcome, details);
    if (!record) {
        return std::nullopt;
    }
    // The members after the time stay empty; a test that needs the sketches sets them itself. They
    // are given by position, so a member added to AssessedPress in between has to be added here
    // too.
    return k52::AssessedPress{
        std::move(*record), QDateTime::currentDateTime(), {}, {}, {}, {}, {}, {}};
}

// The worked example: 900 MHz, category 3 (h 20, h' 15, d 30), broad coverage antenna, -10 dB.
k52::AssessedPress workedExample() {
    // The selection is the frequency range, the category and the antenna, in that order. The
    // optional is dereferenced without a check, so these inputs must go on making a complete
    // press. The -10 dB become the factor A = 10^(-10/10) = 0.1 in the formulas.
    return *pressOf({2, 3, 2}, {{k52::Field::freq, "900"},
                                {k52::Field::h_txt, "20"},
                                {k52::Field::h2_txt, "15"},
                                {k52::Field::d_txt, "30"},
                                {k52::Field::Asl_txt, "-10"}});
}

// The report saved as a PDF: its text in pdftotext's mode, or with "info" what pdfinfo shows.
QString saved(const k52::AssessedPress& press, const k52::ReportDetails& details,
              const QString& site = QStringLiteral("Mast 12"),
              const QString& mode = QStringLiteral("-layout")) {
    // Deleted with its contents on return, so the PDF is read before that and only its text leaves
    // the function.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    // The site's second value, the EIRP to check against the thresholds, is left empty here; a
    // test of the verdicts builds its report itself.
    const QString failure =
        k52::saveReportPdf(k52::assessmentReport(press, {site, {}}, details), path);
    // The message takes the place of the text, so a test that prints the text when it fails shows
    // why the report was not saved.
    if (!failure.isEmpty()) {
        return failure;
    }
    // "info" is a word of this helper alone and is not passed on to pdftotext.
    return mode == QStringLiteral("info") ? k52::test::pdfInfo(path) : pdfText(path, mode);
}

QString savedText(const k52::AssessedPress& press, const k52::ReportDetails& details) {
    return saved(press, details);
}

// The rows that filledDetails() has to give, so the two change together. Label and value are one
// space apart because pdfText shrinks the gap between the columns.
const QString kDetailRows[] = {
    QStringLiteral("Report number: RF-2026-017"),
    QStringLiteral("Revision: B"),
    QStringLiteral("Date of issue: 2026-12-18"),
    QStringLiteral("Assessor: Ana Horvat"),
    QStringLiteral("Organisation: Radio Survey Ltd"),
    QStringLiteral("Operator: Northwind Mobile"),
    QStringLiteral("Site address: 12 Harbour Road Portsmouth"),
    QStringLiteral("Latitude: 50.7989° N"),
    QStringLiteral("Longitude: 1.0912° W"),
    QStringLiteral("Notes: Roof access by the east stair."),
};

// The colon is part of what is looked for: the running line at the top of a page can read
// "Revision C", which must not count as a row of the details.
const QString kLabels[] = {
    QStringLiteral("Report number:"), QStringLiteral("Revision:"),
    QStringLiteral("Date of issue:"), QStringLiteral("Assessor:"),
    QStringLiteral("Organisation:"),  QStringLiteral("Operator:"),
    QStringLiteral("Site address:"),  QStringLiteral("Latitude:"),
    QStringLiteral("Longitude:"),     QStringLiteral("Notes:"),
};

// Blanks to be filled in by hand. Their lengths have to be the report's own, as signOffBlock looks
// for whole rows with a single space between the blanks.
const QString kNameLine = QString(24, QLatin1Char('_'));
const QString kDateLine = QString(12, QLatin1Char('_'));
const QString kSignatureLine = QString(26, QLatin1Char('_'));

// A press's report and a site's report of the site "Mast 12" without transmitters, each with
// the title its kind of report has.
std::array<std::pair<k52::AssessmentReport, QString>, 2> mast12Reports() {
    k52::Site site;
    site.name = QStringLiteral("Mast 12");
    const k52::SiteCaptions captions{
        {QStringLiteral("100 - 400 MHz"), QStringLiteral("400 - 2 000 MHz"),
         QStringLiteral("2 000 - 300 000 MHz")},
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}};
    // The titles stand here without the site's name; the tests add ": Mast 12" where it belongs.
    // The pairs are returned by value so that a caller can change the titles and move the reports
    // out.
    return {{
        {k52::assessmentReport(workedExample(), {QStringLiteral("Mast 12"), "100000"}, {}),
         QStringLiteral("EIRP threshold assessment (ITU-T K.52)")},
        {k52::siteReport(site, captions, k52::defaultSketchFolders(), localeSymbols(QLocale()),
                         QDateTime::currentDateTime()),
         QStringLiteral("Site assessment (ITU-T K.52)")},
    }};
}

} // namespace

// Lets Qt Test carry both types as columns. The macro specializes a Qt template, so it has to
// stand outside the unnamed namespace, after the types and before the first addColumn or QFETCH
// that uses them.
Q_DECLARE_METATYPE(k52::choice)
Q_DECLARE_METATYPE(FieldTexts)

class ReportRecordTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, in this order. A slot whose name ends in _data is
    // not a test itself: it runs first and fills the table, and its partner then runs once a row.
    void everyDetailReadsBack();
    void emptyDetailsAreLeftOut_data();
    void emptyDetailsAreLeftOut();
    void methodOfEachShape_data();
    void methodOfEachShape();
    void referenceLevelOfEachRange_data();
    void referenceLevelOfEachRange();
    void signOffBlock_data();
    void signOffBlock();
    void windowsDetailsReachTheReport();
    void documentInformation_data();
    void documentInformation();
    void scriptsReadBack_data();
    void scriptsReadBack();
    void unreadablePdfGetsNoInformation();
    void verdictsCarryTheirMarks();
    void everyPageIdentified_data();
    void everyPageIdentified();
    void sketchesPrintSharpAndLossless_data();
    void sketchesPrintSharpAndLossless();
    void printJobNamedAfterItsReport();
    void everyTitleIsTheReports();
};

void ReportRecordTest::everyDetailReadsBack() {
    const QString text = savedText(workedExample(), filledDetails());
    QVERIFY2(text.contains(QStringLiteral("Report details")), qPrintable(text));
    for (const QString& row : kDetailRows) {
        QVERIFY2(text.contains(row), qPrintable(row + QStringLiteral(" not in: ") + text));
    }
}

void ReportRecordTest::emptyDetailsAreLeftOut_data() {
    QTest::addColumn<k52::ReportDetails>("details");
    QTest::addColumn<QStringList>("shown");
    // No rows at all, so the heading "Report details" has to be missing too.
    QTest::newRow("none") << k52::ReportDetails{} << QStringList();
    k52::ReportDetails revisionOnly;
    revisionOnly.revision = QStringLiteral("C");
    QTest::newRow("revision only") << revisionOnly << QStringList{QStringLiteral("Revision:")};
    // Latitude 0 is a place on the equator and not a missing value, so its row is expected. Notes
    // of two spaces are not an empty string and are expected to keep their row as well.
    k52::ReportDetails equator;
    equator.latitude = 0.0;
    equator.notes = QStringLiteral("  ");
    QTest::newRow("equator, blank notes")
        << equator << QStringList{QStringLiteral("Latitude:"), QStringLiteral("Notes:")};
}

void ReportRecordTest::emptyDetailsAreLeftOut() {
    QFETCH(k52::ReportDetails, details);
    QFETCH(QStringList, shown);
    const QString text = savedText(workedExample(), details);
    // The heading stands exactly when at least one row does.
    QCOMPARE(text.contains(QStringLiteral("Report details")), !shown.isEmpty());
    for (const QString& label : kLabels) {
        // Compares presence with expectation for all the labels, so a row that should be missing
        // fails the test just as a missing one does.
        QVERIFY2(text.contains(label) == shown.contains(label), qPrintable(label));
    }
}

void ReportRecordTest::methodOfEachShape_data() {
    QTest::addColumn<k52::choice>("selection");
    QTest::addColumn<FieldTexts>("texts");
    QTest::addColumn<QStringList>("lines");
    using k52::Field;
    // The angles are entered in degrees and printed in radians: 5° is 0.0873 and 10° is 0.1745, so
    // the sine is that of 0.0873 + 1.129·0.1745 = 0.2843.
    const FieldTexts mainBeam = {{Field::freq, "900"},
                                 {Field::h_txt, "20"},
                                 {Field::Asl_txt, "-10"},
                                 {Field::Alpha_txt, "5"},
                                 {Field::Obw_txt, "10"}};
    // The fields of workedExample(), so both candidates can be followed with A = 0.1: 200·A is 20,
    // and (30² + 5²) / 30 is 30.83.
    const FieldTexts category3 = {{Field::freq, "900"},
                                  {Field::h_txt, "20"},
                                  {Field::h2_txt, "15"},
                                  {Field::d_txt, "30"},
                                  {Field::Asl_txt, "-10"}};
    // Worked out by hand from the formula table, the values in Python.
    QTest::newRow("r squared") << k52::choice{1, 1, 1} << FieldTexts{{Field::h_txt, "25"}}
                               << QStringList{
                                      "candidate 1 = 8π·(h − 2)² = 8π·(25 − 2)² = 13,295.22 W"};
    // Here h − 2 is 10 and a is 5, so candidate 1 is 8π·10² and only candidate 2 uses (5² + 10²) /
    // 5 = 25, squared to 625 and times 2π.
    QTest::newRow("Q squared, inside the exclusion area")
        << k52::choice{1, 4, 1} << FieldTexts{{Field::h_txt, "12"}, {Field::a_txt, "5"}}
        << QStringList{"candidate 1 = 8π·(h − 2)² = 8π·(12 − 2)² = 2,513.27 W",
                       "a < h − 2 (5 < 12 − 2), so candidate 1 takes the form 8π·(h − 2)².",
                       "candidate 2 = 2π·((a² + (h − 2)²) / a)² = 2π·((5² + (12 − 2)²) / 5)² = "
                       "3,926.99 W"};
    // With a = 20 the quotient is (20² + 10²) / 20 = 25 again, so the value equals candidate 2 of
    // the row above; the written formula and the sentence with "≥" tell the two cases apart. At a
    // = h − 2 = 10 both forms give 800π, so the choice at the boundary does not change the result.
    QTest::newRow("Q squared, outside the exclusion area")
        << k52::choice{1, 4, 1} << FieldTexts{{Field::h_txt, "12"}, {Field::a_txt, "20"}}
        << QStringList{"candidate 1 = 2π·((a² + (h − 2)²) / a)² = 2π·((20² + (12 − 2)²) / 20)² "
                       "= 3,926.99 W",
                       "a ≥ h − 2 (20 ≥ 12 − 2), so candidate 1 takes the form "
                       "2π·((a² + (h − 2)²) / a)²."};
    // Looks at candidate 2 alone: 2π·25. The height does not enter into it.
    QTest::newRow("d squared") << k52::choice{1, 2, 1}
                               << FieldTexts{{Field::h_txt, "12"}, {Field::d_txt, "5"}}
                               << QStringList{"candidate 2 = 2π·d² = 2π·5² = 157.08 W"};
    QTest::newRow("D squared")
        << k52::choice{2, 3, 2} << category3
        << QStringList{"candidate 1 = f·π / (200·A) · (h − 2)² = 900·π / (200·0.1) · (20 − 2)² = "
                       "45,804.42 W",
                       "candidate 2 = f·π / (200·A) · ((d² + (h − h′)²) / d)² = 900·π / "
                       "(200·0.1) · ((30² + (20 − 15)²) / 30)² = 134,401.26 W"};
    // The range from 2 000 MHz up has no frequency in its formulas: the factor is 10π, though the
    // shared fields hold 900.
    QTest::newRow("main beam with s")
        << k52::choice{3, 1, 2} << mainBeam
        << QStringList{"candidate 2 = 10π·((h − 2) / sin(α + 1.129·θ))² = 10π·((20 − 2) / "
                       "sin(0.08726646259971647 + 1.129·0.17453292519943295))² = 129,369.43 W"};
    // The value uses h − 2 = 18. With h = 20 the published form would come out (20 / 18)² = 1.23
    // times as large, which is the overstatement the last line speaks of.
    QTest::newRow("corrected, category 1")
        << k52::choice{2, 1, 3} << mainBeam
        << QStringList{"candidate 2 = f·π / 200 · ((h − 2) / sin(α + 1.129·θ))² = 900·π / 200 · "
                       "((20 − 2) / sin(0.08726646259971647 + 1.129·0.17453292519943295))² = "
                       "58,216.24 W",
                       "Published form of candidate 2: f·π / 200 · (h / sin(α + 1.129·θ))²",
                       "the published form, with h in place of h − 2, overstates the threshold."};
    // 800·A against 50·A is the factor of sixteen: 33,600.32 W here, about 537,605 W by the
    // published form.
    QTest::newRow("corrected, category 3")
        << k52::choice{2, 3, 3} << category3
        << QStringList{"candidate 2 = f·π / (800·A) · ((d² + (h − h′)²) / d)² = 900·π / "
                       "(800·0.1) · ((30² + (20 − 15)²) / 30)² = 33,600.32 W",
                       "Published form of candidate 2: f·π / (50·A) · ((d² + (h − h′)²) / d)²",
                       "with 50·A in place of 800·A, gives sixteen times the threshold."};
}

void ReportRecordTest::methodOfEachShape() {
    QFETCH(k52::choice, selection);
    QFETCH(FieldTexts, texts);
    QFETCH(QStringList, lines);
    const std::optional<k52::AssessedPress> press = pressOf(selection, texts);
    // A failed QVERIFY returns from the test, so the press is not dereferenced below when there is
    // none.
    QVERIFY(press);
    const QString text = savedText(*press, {});
    // The heading "Method" and the first words of its paragraph, joined by pdfText. The lines are
    // looked for from here on, so a formula printed earlier in the report does not count.
    const qsizetype method = text.indexOf(QStringLiteral("Method Each candidate's formula"));
    QVERIFY2(method >= 0, qPrintable(text));
    // Each line is searched from the start of the method, so their order among themselves is not
    // checked.
    for (const QString& line : lines) {
        QVERIFY2(text.indexOf(line, method) >= 0, qPrintable(line + " not in: " + text));
    }
}

void ReportRecordTest::referenceLevelOfEachRange_data() {
    QTest::addColumn<k52::choice>("selection");
    QTest::addColumn<FieldTexts>("texts");
    QTest::addColumn<QString>("sentence");
    // Shared by the rows. The level follows from setting the cell's formula equal to 4π·(h −
    // 2)²·S: 8π gives S = 2, f·π / 50 gives S = f / 200, and 40π gives S = 10.
    const QString tail = QStringLiteral(
        ", is 4π·(h − 2)²·S, the EIRP that gives the power density S at the distance h − 2 from "
        "the antenna. The occupational threshold, five times the general-public one, implies "
        "5·S = ");
    QTest::newRow("100 - 400 MHz")
        << k52::choice{1, 1, 1} << FieldTexts{{k52::Field::h_txt, "25"}}
        << "The formulas of this range imply a general-public power-density reference level "
           "S = 2 W/m²: its category 1 cell with a half-wave dipole, 8π·(h − 2)²" +
               tail + "10 W/m².";
    // The range whose level depends on the frequency, so the sentence has both the formula and its
    // value: 1800 / 200 = 9 and five times that, 1800 / 40 = 45.
    QTest::newRow("400 - 2 000 MHz")
        << k52::choice{2, 1, 1} << FieldTexts{{k52::Field::freq, "1800"}, {k52::Field::h_txt, "25"}}
        << "The formulas of this range imply a general-public power-density reference level "
           "S = f / 200 W/m², 9 W/m² at 1800 MHz: its category 1 cell with a half-wave dipole, "
           "f·π / 50 · (h − 2)²" +
               tail + "f / 40 W/m², 45 W/m² at 1800 MHz.";
    // Category 2 and another antenna are selected, yet the sentence still cites the category 1
    // cell with a half-wave dipole: the level belongs to the range and not to the cell.
    QTest::newRow("2 000 - 300 000 MHz")
        << k52::choice{3, 2, 2}
        << FieldTexts{{k52::Field::h_txt, "25"},
                      {k52::Field::d_txt, "8"},
                      {k52::Field::Asl_txt, "-13"}}
        << "The formulas of this range imply a general-public power-density reference level "
           "S = 10 W/m²: its category 1 cell with a half-wave dipole, 40π·(h − 2)²" +
               tail + "50 W/m².";
}

void ReportRecordTest::referenceLevelOfEachRange() {
    QFETCH(k52::choice, selection);
    QFETCH(FieldTexts, texts);
    QFETCH(QString, sentence);
    const std::optional<k52::AssessedPress> press = pressOf(selection, texts);
    QVERIFY(press);
    const QString text = savedText(*press, {});
    QVERIFY2(text.contains(sentence), qPrintable(text));
}

void ReportRecordTest::signOffBlock_data() {
    QTest::addColumn<QString>("assessor");
    QTest::addColumn<QString>("preparedBy");
    QTest::newRow("assessor known") << "Ana Horvat"
                                    << "Ana Horvat";
    // Without an assessor the name is a blank like those of the other two roles.
    QTest::newRow("no assessor") << "" << kNameLine;
}

// At the end, after everything else: three roles, each with its name, date and signature.
void ReportRecordTest::signOffBlock() {
    QFETCH(QString, assessor);
    QFETCH(QString, preparedBy);
    k52::ReportDetails details;
    details.assessor = assessor;
    const QString text = savedText(workedExample(), details);
    // The three values go in by one arg() call, which replaces them together, so a "%2" in a name
    // would not be taken for a place to fill.
    const QString rows[] = {
        QStringLiteral("Sign-off"),
        QStringLiteral("Name Date Signature"),
        QStringLiteral("Prepared by %1 %2 %3").arg(preparedBy, kDateLine, kSignatureLine),
        QStringLiteral("Checked by %1 %2 %3").arg(kNameLine, kDateLine, kSignatureLine),
        QStringLiteral("Approved by %1 %2 %3").arg(kNameLine, kDateLine, kSignatureLine),
    };
    // The start of the report's closing text. Searching from here shows that the block comes after
    // it.
    qsizetype from = text.indexOf(QStringLiteral("The thresholds follow"));
    QVERIFY(from >= 0);
    for (const QString& row : rows) {
        const qsizetype at = text.indexOf(row, from);
        QVERIFY2(at >= 0, qPrintable(row + QStringLiteral(" not after: ") + text.mid(from)));
        // Moves past the row just found, so the next one has to come after it: this is what checks
        // the order of heading, columns and roles.
        from = at + row.size();
    }
}

void ReportRecordTest::windowsDetailsReachTheReport() {
    // The inputs of workedExample(), entered in the window's fields this time.
    enter(*w, {2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"});
    pressShowResults(*w);
    // The answer is set before the click, because the click is what asks for it; the file name
    // below is set ahead of its button in the same way.
    w->dialogs.setNextDetails(filledDetails());
    clickControl(w->control(QStringLiteral("reportDetailsButton")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("window.pdf"));
    w->dialogs.setNextFileName(path);
    clickControl(w->control(QStringLiteral("saveReportButton")));
    // The window told the user nothing, so the save did not end in a message.
    QCOMPARE(w->dialogs.messages, QStringList());
    const QString text = pdfText(path);
    for (const QString& row : kDetailRows) {
        QVERIFY2(text.contains(row), qPrintable(row + QStringLiteral(" not in: ") + text));
    }
    // The assessor from the dialog goes to the sign-off block too, not just to the row of the
    // details.
    QVERIFY(text.contains(QStringLiteral("Prepared by Ana Horvat")));
}

void ReportRecordTest::documentInformation_data() {
    QTest::addColumn<k52::ReportDetails>("details");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("lines");
    const QString subject =
        QStringLiteral("Subject: EIRP thresholds below which a radio installation complies with "
                       "the exposure limits, for the general public and occupational exposure");
    // K52_VERSION is a string literal joined to the text when compiled, so the row follows the
    // program's version.
    const QString creator = QStringLiteral("Creator: k52-calculator " K52_VERSION);
    // The site ends the title, and the site and the report number end the keywords; the next row
    // shows both without them and without a separator left over.
    QTest::newRow("every detail")
        << filledDetails() << "Mast 12 North"
        << QStringList{"Title: EIRP threshold assessment (ITU-T K.52): Mast 12 North",
                       "Author: Ana Horvat", subject,
                       "Keywords: EIRP threshold, RF exposure, ITU-T K.52, ICNIRP, Mast 12 North, "
                       "RF-2026-017",
                       creator};
    QTest::newRow("no site, no details")
        << k52::ReportDetails{} << ""
        << QStringList{"Title: EIRP threshold assessment (ITU-T K.52)", subject,
                       "Keywords: EIRP threshold, RF exposure, ITU-T K.52, ICNIRP", creator};
    // Checks the title alone: its letters have no one-byte encoding, so the information has to be
    // written in a Unicode form.
    QTest::newRow("Devanagari site") << filledDetails() << "मुंबई टावर ७"
                                     << QStringList{"Title: EIRP threshold assessment (ITU-T "
                                                    "K.52): मुंबई टावर ७"};
}

// What pdfinfo shows, one line per entry; an entry without text is not there at all.
void ReportRecordTest::documentInformation() {
    QFETCH(k52::ReportDetails, details);
    QFETCH(QString, site);
    QFETCH(QStringList, lines);
    const QString info = saved(workedExample(), details, site, QStringLiteral("info"));
    QStringList entries;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // pdfinfo pads its labels to a column; simplified() leaves the one space that the expected
        // lines have.
        entries << line.simplified();
    }
    for (const QString& line : lines) {
        // Compares whole entries, so a comma or a word too many at the end fails as well.
        QVERIFY2(entries.contains(line), qPrintable(line + QStringLiteral(" not in: ") + info));
    }
    // An entry that is there but empty would pass the loop above, so its absence is checked here.
    QCOMPARE(info.contains(QStringLiteral("Author:")), !details.assessor.isEmpty());
    // Shows that the text is pdfinfo's and not the message saved() gives on failure.
    QVERIFY(info.contains(QStringLiteral("Pages:")));
}

void ReportRecordTest::scriptsReadBack_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("mode");
    // Devanagari marks sit over and under their letters, so that text sorted by position
    // reorders them: it reads back in the order it was drawn. Arabic reads back as laid out, in
    // its contextual forms, which compatibility composition makes the letters again.
    QTest::newRow("Devanagari") << "मुंबई टावर ७"
                                << "छत पर पहुँच सीढ़ी से"
                                << "-raw";
    QTest::newRow("Arabic") << "برج الرياض"
                            << "الوصول إلى السطح من الدرج الشرقي"
                            << "-layout";
}

// Set in a font the system has for the script, as text that pdftotext gives back.
void ReportRecordTest::scriptsReadBack() {
    QFETCH(QString, site);
    QFETCH(QString, notes);
    QFETCH(QString, mode);
    k52::ReportDetails details;
    details.notes = notes;
    QString text = saved(workedExample(), details, site, mode);
    // pdftotext puts directional marks, U+202A to U+202E, around right-to-left text; they are not
    // part of what was written and would break the comparison.
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    // Turns a presentation form such as U+FE8D into its letter, U+0627. The expected strings are
    // not normalized, so the text of a new row has to be in this form already.
    text = text.normalized(QString::NormalizationForm_KC);
    QVERIFY2(text.contains(QStringLiteral("Site: ") + site), qPrintable(text.left(300)));
    QVERIFY2(text.contains(QStringLiteral("Notes: ") + notes), qPrintable(text.left(600)));
}

void ReportRecordTest::unreadablePdfGetsNoInformation() {
    const k52::PdfDocumentInfo info{QStringLiteral("t"), {}, {}, {}, {}};
    // An empty result is how a failure shows. The first input has no trailer; the second has one,
    // but without a /Root entry or a startxref offset to build an update on.
    QVERIFY(k52::withDocumentInfo(QByteArray("%PDF-1.4\nno trailer here\n"), info).isEmpty());
    QVERIFY(k52::withDocumentInfo(QByteArray("trailer\n<< /Size 3 >>\n%%EOF\n"), info).isEmpty());
}

// Printed in black and white, a verdict still differs from the other by its mark.
void ReportRecordTest::verdictsCarryTheirMarks() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    // An empty string means saved. The report is built here and not by saved(), which gives no
    // EIRP and so would leave nothing to judge.
    QCOMPARE(k52::saveReportPdf(
                 k52::assessmentReport(workedExample(), {QStringLiteral("Mast 12"), "100000"}, {}),
                 path),
             QString());
    // The general public's threshold is candidate 1, 45,804.42 W, of which 100,000 W is 218.32 %;
    // the expected text shows it rounded upwards, as 218.4.
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral(
                 "\u26A0 General public: further assessment needed (100,000 W is 218.4 % of the "
                 "threshold)")),
             qPrintable(text.mid(text.indexOf(QStringLiteral("Site check")), 300)));
    // The occupational threshold is five times as high, 229,022.10 W, and the same power is 43.66
    // % of it, shown as 43.7.
    QVERIFY2(
        text.contains(QStringLiteral("\u2713 Occupational: compliant (100,000 W is 43.7 % of the "
                                     "threshold)")),
        qPrintable(text));
}

void ReportRecordTest::everyPageIdentified_data() {
    QTest::addColumn<k52::ReportDetails>("details");
    QTest::addColumn<QString>("header");
    k52::ReportDetails revisionOnly;
    revisionOnly.revision = QStringLiteral("C");
    // The revision follows the number in lower case; without a number it opens the line with a
    // capital, and without either the site comes first.
    QTest::newRow("number and revision")
        << filledDetails() << "Report RF-2026-017, revision B Site: Mast 12";
    QTest::newRow("revision only") << revisionOnly << "Revision C Site: Mast 12";
    QTest::newRow("neither") << k52::ReportDetails{} << "Site: Mast 12";
}

// At the top of every page the report number and the site, at its foot the program and its
// version and the page of how many.
void ReportRecordTest::everyPageIdentified() {
    QFETCH(k52::ReportDetails, details);
    QFETCH(QString, header);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QCOMPARE(
        k52::saveReportPdf(k52::assessmentReport(workedExample(), {"Mast 12", {}}, details), path),
        QString());
    const int count = k52::test::pdfPageCount(path);
    // With one page the loop would say nothing about the pages that follow the first.
    QVERIFY(count >= 2);
    for (int page = 1; page <= count; ++page) {
        const QString text = k52::test::pdfPageText(path, page, {QStringLiteral("-layout")});
        // Has to be the very start of the page, so a leftover "Report" or comma ahead of the site
        // fails; the space after it keeps "Mast 12" from matching a longer name.
        QVERIFY2(text.startsWith(header + QLatin1Char(' ')), qPrintable(text.left(200)));
        // The time of the press is the moment the test ran, so any run of non-blanks is taken for
        // it. The version is escaped because its dots would match any character, and "$" makes the
        // footer the last text on the page.
        const QRegularExpression footer(
            QStringLiteral("k52-calculator %1 Pressed \\S+ Page %2 of %3$")
                .arg(QRegularExpression::escape(QStringLiteral(K52_VERSION)))
                .arg(page)
                .arg(count));
        QVERIFY2(footer.match(text).hasMatch(), qPrintable(text.right(200)));
    }
}

void ReportRecordTest::sketchesPrintSharpAndLossless_data() {
    QTest::addColumn<bool>("own");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The program's own sketches, read from the files beside it, come out at twice their size;
    // a picture of the user's under the same name stays as it is, but never becomes a JPEG.
    QTest::newRow("the program's sketches") << true << 840 << 700;
    QTest::newRow("a picture of the user's") << false << 420 << 350;
}

void ReportRecordTest::sketchesPrintSharpAndLossless() {
    QFETCH(bool, own);
    QFETCH(int, width);
    QFETCH(int, height);
    k52::AssessedPress press = workedExample();
    // The size the program's own sketch has before it is doubled, 840 × 700 halved, so the name
    // and the size are the same and just the pixels differ.
    QImage other(420, 350, QImage::Format_RGB32);
    for (int y = 0; y < other.height(); ++y) {
        for (int x = 0; x < other.width(); ++x) {
            // Colours that change from pixel to pixel, unlike a line drawing's flat areas; the
            // remainders keep each channel within 0 to 255.
            other.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    // The files are read by bare name, so the test has to run in the folder that holds them.
    press.accessibilitySketch = {QStringLiteral("acc3.bmp"),
                                 own ? QImage(QStringLiteral("acc3.bmp")) : other};
    press.directivitySketch = {QStringLiteral("dir2.bmp"), QImage(QStringLiteral("dir2.bmp"))};
    // A file that cannot be read gives a null image; caught here, it does not turn up later as a
    // wrong count of images.
    QVERIFY(!press.accessibilitySketch.image.isNull());
    QVERIFY(!press.directivitySketch.image.isNull());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QCOMPARE(k52::saveReportPdf(k52::assessmentReport(press, {"Mast 12", {}}, {}), path),
             QString());
    QProcess process;
    process.start(QStringLiteral(K52_PDFIMAGES), {QStringLiteral("-list"), path});
    // False as well if the program cannot be started or takes longer than 30 seconds.
    QVERIFY(process.waitForFinished(30000));
    QStringList images =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Drops the two header lines, then the empty string that split() leaves after the last line
    // end.
    images = images.mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
    // One a sketch. A transparency mask would be listed as an image of its own and so fail here.
    QCOMPARE(images.size(), 2);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList first = images[0].simplified().split(QLatin1Char(' '));
    QCOMPARE(first[3].toInt(), width);
    QCOMPARE(first[4].toInt(), height);
    const QStringList second = images[1].simplified().split(QLatin1Char(' '));
    // The second sketch is the program's own in both rows, so its expected width does not come
    // from the table.
    QCOMPARE(second[3].toInt(), 888);
    // Column 12 is x-ppi, since "object ID" takes two columns, 10 and 11.
    QVERIFY2(second[12].toInt() >= 300, qPrintable(images[1]));
    for (const QString& image : images) {
        // Column 8 is the encoding: pdfimages writes "jpeg" for a JPEG and "image" for a raster
        // stored without such a codec.
        QCOMPARE(image.simplified().split(QLatin1Char(' '))[8], QStringLiteral("image"));
    }
}

// A print queue lists each job by the title of the report it prints, as its PDF is titled.
void ReportRecordTest::printJobNamedAfterItsReport() {
    // The job's name depends on nothing the transmitters hold.
    auto reports = mast12Reports();
    QTemporaryDir folder;
    // By reference, as the title is changed and the report moved from; a report is spent once
    // printed.
    for (auto& [report, title] : reports) {
        title += QStringLiteral(": Mast 12");
        // A new printer for each report, so a name left by the one before cannot pass for this
        // one's.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(k52::printReport(std::move(report), printer));
        QCOMPARE(printer.docName(), title);
    }
}

// The PDF names no other report than its own, not even in the information its update replaces:
// the site report's document keeps its title through the HTML it is given.
void ReportRecordTest::everyTitleIsTheReports() {
    auto reports = mast12Reports();
    for (auto& [report, title] : reports) {
        const QStringList titles = pdfTitles(k52::reportPdf(std::move(report)));
        // Two titles and no third: first the document's own as painted, then the one with the site
        // that the update adds. Comparing the whole list also catches a title left over from
        // elsewhere.
        QCOMPARE(titles, QStringList({title, title + QStringLiteral(": Mast 12")}));
    }
}

// Starts the application object that the window and the printer need. The .moc file has to be
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(ReportRecordTest)
#include "reportrecord_test.moc"
