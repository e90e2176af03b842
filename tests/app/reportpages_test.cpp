// SPDX-License-Identifier: Apache-2.0
// The report's pages: a section that would be cut by a page boundary starts the next page, the
// closing text stays with the last section, and every page carries its running lines.

#include "app/report/assessmentreport.h"
#include "app/report/reportpages.h"
#include "tests/app/pdftext.h"
#include "tests/app/scratchfiles.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <utility>

namespace {

using k52::test::pdfPageText;

// Sections of the given numbers of lines, each line "S<section> line <n>", and a closing line.
QString sectionsHtml(const QList<int>& lineCounts) {
    QString html = QStringLiteral("<html><body>");
    for (int section = 0; section < lineCounts.size(); ++section) {
        html += QStringLiteral("<h2>Section %1</h2>").arg(section + 1);
        for (int line = 1; line <= lineCounts[section]; ++line) {
            html += QStringLiteral("<p>S%1 line %2</p>").arg(section + 1).arg(line);
        }
    }
    // The closing note has no heading of its own, so only the page breaking can keep it with the
    // last section.
    return html + QStringLiteral("<p>Closing note.</p></body></html>");
}

// The same sections, each a piece of its own; the closing line goes with the last.
k52::ReportPieces sectionPieces(const QList<int>& lineCounts) {
    k52::ReportPieces pieces;
    for (int section = 0; section < lineCounts.size(); ++section) {
        QString html = QStringLiteral("<h2>Section %1</h2>").arg(section + 1);
        for (int line = 1; line <= lineCounts[section]; ++line) {
            html += QStringLiteral("<p>S%1 line %2</p>").arg(section + 1).arg(line);
        }
        if (section + 1 == lineCounts.size()) {
            html += QStringLiteral("<p>Closing note.</p>");
        }
        pieces.push_back(k52::reportDocument(QStringLiteral("Pieces"), html));
    }
    return pieces;
}

// The pieces painted as the report's pages, with `lines` on each, into a PDF: its bytes, and
// the number of pages paintPages gave.
std::pair<QByteArray, int> paintedPdf(k52::ReportPieces pieces, const k52::RunningLines& lines,
                                      const k52::PageProgress& progress = {}) {
    QByteArray bytes;
    int pages = 0;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(k52::reportPageLayout());
        pages = k52::paintPages(std::move(pieces), lines, writer, progress);
    }
    return {bytes, pages};
}

// The PDF written to `path`: the text of each of its pages.
QStringList pageTexts(const QByteArray& bytes, int pages, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    file.close();
    QStringList texts;
    for (int page = 1; page <= pages; ++page) {
        texts.append(pdfPageText(path, page));
    }
    return texts;
}

// The document painted as the report's pages, with `lines` on each, into a PDF at `path`: the
// text of each page. In one piece, or a piece per section.
QStringList paintedPageTexts(const QString& html, const k52::RunningLines& lines,
                             const QString& path) {
    QTextDocument document;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.5);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(k52::kReportStyleSheet);
    document.setHtml(html);
    QByteArray bytes;
    int pages = 0;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(k52::reportPageLayout());
        pages = k52::paintPages(document, lines, writer);
    }
    return pageTexts(bytes, pages, path);
}

QStringList paintedPageTexts(const QList<int>& lineCounts, bool inPieces,
                             const k52::RunningLines& lines, const QString& path) {
    if (!inPieces) {
        return paintedPageTexts(sectionsHtml(lineCounts), lines, path);
    }
    const auto [bytes, pages] = paintedPdf(sectionPieces(lineCounts), lines);
    return pageTexts(bytes, pages, path);
}

// How often the line stands in the texts, as a whole ("S2 line 1" not in "S2 line 10").
qsizetype timesShown(const QStringList& texts, const QString& line) {
    const QRegularExpression whole(QRegularExpression::escape(line) + QStringLiteral("(?!\\d)"));
    qsizetype times = 0;
    for (const QString& text : texts) {
        times += text.count(whole);
    }
    return times;
}

// Gives the first page containing `line`, counted from 1, or 0 if there is none. It matches
// substrings, so "Section 1" would also be found in "Section 10"; callers end the text with a
// space where that matters, relying on line breaks having become spaces.
int pageOf(const QStringList& texts, const QString& line) {
    for (int page = 0; page < texts.size(); ++page) {
        if (texts[page].contains(line)) {
            return page + 1;
        }
    }
    return 0;
}

} // namespace

class ReportPagesTest : public QObject {
    Q_OBJECT

private slots:
    void sectionsKeptOnOnePage_data();
    void sectionsKeptOnOnePage();
    void headingKeptWithTheSectionItOpens_data();
    void headingKeptWithTheSectionItOpens();
    void longSectionStartsWhereItsHeadingHasALine_data();
    void longSectionStartsWhereItsHeadingHasALine();
    void progressCountsPiecesThenPages();
    void progressStopsTheReport_data();
    void progressStopsTheReport();
};

void ReportPagesTest::sectionsKeptOnOnePage_data() {
    QTest::addColumn<QList<int>>("lineCounts");
    QTest::addColumn<bool>("inPieces");
    // A4 with the report's margins holds about 50 of these lines.
    const std::pair<const char*, QList<int>> rows[] = {
        {"second section would be cut", {30, 30}},
        {"several cut sections", {20, 25, 25, 25, 10, 30}},
        {"closing note would stand alone", {25, 24}},
        {"a section longer than a page", {10, 80, 10}},
        {"two longer than a page", {30, 120, 70, 5}},
        {"fits one page", {5, 5}},
    };
    for (const auto& [name, lineCounts] : rows) {
        QTest::addRow("%s, one piece", name) << lineCounts << false;
        QTest::addRow("%s, a piece a section", name) << lineCounts << true;
    }
}

void ReportPagesTest::sectionsKeptOnOnePage() {
    QFETCH(QList<int>, lineCounts);
    QFETCH(bool, inPieces);
    const k52::RunningLines lines{{},
                                  {},
                                  QStringLiteral("Site: Mast 12"),
                                  QStringLiteral("Pressed 2026-12-20T07:54:59+01:00")};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pages.pdf"));
    const QStringList texts = paintedPageTexts(lineCounts, inPieces, lines, path);
    const int pages = int(texts.size());
    QVERIFY(pages > 0);
    for (int page = 1; page <= pages; ++page) {
        const QString& text = texts[page - 1];
        for (const QString& expected :
             {QStringLiteral("Site: Mast 12"), QStringLiteral("Pressed 2026-12-20T07:54:59+01:00"),
              k52::pageNumberText(page, pages)}) {
            QVERIFY2(text.contains(expected),
                     qPrintable(QStringLiteral("page %1 lacks \"%2\"").arg(page).arg(expected)));
        }
        QVERIFY2(text.contains(QLatin1String(" line ")), qPrintable(text));
    }
    QVERIFY(pdfPageText(path, pages + 1).isEmpty());
    const auto pageOf = [&texts](const QString& line) { return ::pageOf(texts, line); };
    for (int section = 1; section <= lineCounts.size(); ++section) {
        const int first = pageOf(QStringLiteral("S%1 line 1").arg(section));
        const int last =
            pageOf(QStringLiteral("S%1 line %2").arg(section).arg(lineCounts[section - 1]));
        QVERIFY2(first > 0 && last > 0, qPrintable(texts.join(QLatin1Char('\n'))));
        // Every line once, a section longer than a page too: none lost at a page boundary,
        // none printed twice.
        for (int line = 1; line <= lineCounts[section - 1]; ++line) {
            const QString text = QStringLiteral("S%1 line %2").arg(section).arg(line);
            QVERIFY2(timesShown(texts, text) == 1, qPrintable(text));
        }
        QCOMPARE(pageOf(QStringLiteral("Section %1 ").arg(section)), first);
        if (lineCounts[section - 1] < 40) {
            QVERIFY2(first == last, qPrintable(QStringLiteral("section %1 runs from page %2 to %3")
                                                   .arg(section)
                                                   .arg(first)
                                                   .arg(last)));
        }
    }
    const int lastSection = int(lineCounts.size());
    QCOMPARE(pageOf(QStringLiteral("Closing note.")),
             pageOf(QStringLiteral("Section %1 ").arg(lastSection)));
}

void ReportPagesTest::headingKeptWithTheSectionItOpens_data() {
    QTest::addColumn<int>("linesBefore");
    // A part's title directly followed by its first section's heading, at each height near the
    // foot of the first page, where the title alone would still fit.
    for (int lines = 40; lines <= 50; ++lines) {
        // Eleven rows, 40 to 50 lines, so the test does not depend on the exact line at which the
        // page fills up.
        QTest::addRow("title after %d lines", lines) << lines;
    }
}

void ReportPagesTest::headingKeptWithTheSectionItOpens() {
    QFETCH(int, linesBefore);
    QString html = QStringLiteral("<html><body><h2>Section 1</h2>");
    for (int line = 1; line <= linesBefore; ++line) {
        html += QStringLiteral("<p>S1 line %1</p>").arg(line);
    }
    // Nothing stands between the two headings, so keeping each one with just the block after it
    // could still leave the title behind.
    html += QStringLiteral("<h1>Transmitter 2</h1><h2>Section 2</h2>");
    for (int line = 1; line <= 10; ++line) {
        html += QStringLiteral("<p>S2 line %1</p>").arg(line);
    }
    html += QStringLiteral("</body></html>");
    QTemporaryDir folder;
    // Empty running lines: this test looks only at where the body text falls.
    const QStringList texts = paintedPageTexts(html, {}, folder.filePath(QStringLiteral("t.pdf")));
    QVERIFY(!texts.isEmpty());
    const int title = pageOf(texts, QStringLiteral("Transmitter 2"));
    QVERIFY(title > 0);
    QCOMPARE(pageOf(texts, QStringLiteral("S2 line 1 ")), title);
}

void ReportPagesTest::longSectionStartsWhereItsHeadingHasALine_data() {
    QTest::addColumn<int>("linesBefore");
    QTest::addColumn<bool>("inPieces");
    // A section longer than a page after one that ends at each height near the foot of the
    // first page, where its heading alone would still fit.
    for (int lines = 44; lines <= 51; ++lines) {
        QTest::addRow("after %d lines, one piece", lines) << lines << false;
        QTest::addRow("after %d lines, a piece a section", lines) << lines << true;
    }
}

void ReportPagesTest::longSectionStartsWhereItsHeadingHasALine() {
    QFETCH(int, linesBefore);
    QFETCH(bool, inPieces);
    QTemporaryDir folder;
    const QStringList texts = paintedPageTexts({linesBefore, 70}, inPieces, {},
                                               folder.filePath(QStringLiteral("long.pdf")));
    QVERIFY(!texts.isEmpty());
    const int heading = pageOf(texts, QStringLiteral("Section 2 "));
    QVERIFY(heading > 0);
    QCOMPARE(pageOf(texts, QStringLiteral("S2 line 1 ")), heading);
    // Moved only where the page has no room: the page's 731 pt of text hold the first section
    // (17 pt of heading, 13.9 pt a line) and the second's heading with a line (35 pt) up to 48
    // lines; after 49, the heading alone (21 pt) would still fit.
    QCOMPARE(pageOf(texts, QStringLiteral("S1 line %1 ").arg(linesBefore)) == heading,
             linesBefore <= 48);
}

// The layout of each piece is a step, then the painting of each page; until the pieces are
// laid out, the steps count a page a piece, or as many as the pieces laid out give.
void ReportPagesTest::progressCountsPiecesThenPages() {
    QList<std::pair<int, int>> told;
    const auto [bytes, pages] =
        paintedPdf(sectionPieces({30, 30, 30}), {}, [&told](int step, int steps) {
            told.append({step, steps});
            return true;
        });
    QCOMPARE(pages, 3);
    // Two pieces on two pages after the first one's: three pages for three pieces.
    const QList<std::pair<int, int>> expected = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};
    QCOMPARE(told, expected);
}

void ReportPagesTest::progressStopsTheReport_data() {
    QTest::addColumn<int>("stopAt");
    QTest::newRow("laying out the first piece") << 0;
    QTest::newRow("laying out the second piece") << 1;
    QTest::newRow("painting the first page") << 3;
    QTest::newRow("painting the last page") << 5;
}

void ReportPagesTest::progressStopsTheReport() {
    QFETCH(int, stopAt);
    QList<int> told;
    const auto [bytes, pages] =
        paintedPdf(sectionPieces({30, 30, 30}), {}, [&told, stopAt](int step, int) {
            told.append(step);
            return step != stopAt;
        });
    QCOMPARE(pages, 0);
    QCOMPARE(told.size(), stopAt + 1); // nothing asked after the stop
    QTemporaryDir folder;
    QVERIFY(k52::reportPdf({sectionPieces({30, 30, 30}), {}, {}}, k52::reportPageLayout(),
                           [stopAt](int step, int) { return step != stopAt; })
                .isEmpty());
}

// Laying out text and painting the PDF need Qt's fonts, and so a GUI application object.
QTEST_MAIN(ReportPagesTest)
#include "reportpages_test.moc"
