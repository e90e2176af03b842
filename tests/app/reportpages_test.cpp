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
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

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
    return html + QStringLiteral("<p>Closing note.</p></body></html>");
}

// The document painted as the report's pages, with `lines` on each, into a PDF at `path`: the
// text of each page.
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
};

void ReportPagesTest::sectionsKeptOnOnePage_data() {
    QTest::addColumn<QList<int>>("lineCounts");
    // A4 with the report's margins holds about 50 of these lines.
    QTest::newRow("second section would be cut") << QList<int>{30, 30};
    QTest::newRow("several cut sections") << QList<int>{20, 25, 25, 25, 10, 30};
    QTest::newRow("closing note would stand alone") << QList<int>{25, 24};
    QTest::newRow("a section longer than a page") << QList<int>{10, 80, 10};
    QTest::newRow("fits one page") << QList<int>{5, 5};
}

void ReportPagesTest::sectionsKeptOnOnePage() {
    QFETCH(QList<int>, lineCounts);
    const k52::RunningLines lines{{},
                                  {},
                                  QStringLiteral("Site: Mast 12"),
                                  QStringLiteral("Pressed 2026-12-20T07:54:59+01:00")};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pages.pdf"));
    const QStringList texts = paintedPageTexts(sectionsHtml(lineCounts), lines, path);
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
        QTest::addRow("title after %d lines", lines) << lines;
    }
}

void ReportPagesTest::headingKeptWithTheSectionItOpens() {
    QFETCH(int, linesBefore);
    QString html = QStringLiteral("<html><body><h2>Section 1</h2>");
    for (int line = 1; line <= linesBefore; ++line) {
        html += QStringLiteral("<p>S1 line %1</p>").arg(line);
    }
    html += QStringLiteral("<h1>Transmitter 2</h1><h2>Section 2</h2>");
    for (int line = 1; line <= 10; ++line) {
        html += QStringLiteral("<p>S2 line %1</p>").arg(line);
    }
    html += QStringLiteral("</body></html>");
    QTemporaryDir folder;
    const QStringList texts = paintedPageTexts(html, {}, folder.filePath(QStringLiteral("t.pdf")));
    QVERIFY(!texts.isEmpty());
    const int title = pageOf(texts, QStringLiteral("Transmitter 2"));
    QVERIFY(title > 0);
    QCOMPARE(pageOf(texts, QStringLiteral("S2 line 1 ")), title);
}

QTEST_MAIN(ReportPagesTest)
#include "reportpages_test.moc"
