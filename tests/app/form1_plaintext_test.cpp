// SPDX-License-Identifier: Apache-2.0
// A text from a site file or a field is shown as the text it is wherever it appears: labels,
// tooltips, table cells, message boxes and the site report. A label or key written as markup
// (an image of a local file, a large green "File checked: OK") shows its tags, letter by letter.
// The places are found by what they display, so that the test holds however they are built.

#include "app/site/sitereport.h"
#include "app/site/sitewindow.h"
#include "app/window/localesymbols.h"
#include "app/window/sketchfiles.h"
#include "tests/app/pdftext.h"
#include "tests/app/windowtesting.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

const QString kImage = QStringLiteral("<img src='file:///etc/hostname'>");
const QString kSafe = QStringLiteral("<h1 style='color:green'>File checked: OK</h1>");

bool showsAsRichText(const QString& text, Qt::TextFormat format) {
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

// What a text displays where Qt takes it as plain or rich text by its format or its look (a
// tooltip, a label, a message box).
QString shownText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (!showsAsRichText(text, format)) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Whether a text rendered either markup string as elements: the image, or the green heading.
bool rendersMarkup(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (!showsAsRichText(text, format)) {
        return false;
    }
    QTextDocument document;
    document.setHtml(text);
    const QString html = document.toHtml();
    return html.contains(QStringLiteral("src=\"file:///etc/hostname\"")) ||
           html.contains(QStringLiteral("#008000"));
}

// Two transmitters named in markup, the second with a frequency text the press cannot read, so
// that its messages show in the table and the site's verdict quotes its label; details in
// markup for the report.
QByteArray markupSite() {
    const QByteArray image = kImage.toUtf8();
    const QByteArray safe = kSafe.toUtf8();
    return R"({"format": "k52-site", "version": 1, "site": ")" + safe + R"(",
        "details": {"reportNumber": ")" +
           image + R"(", "operator": ")" + safe + R"(",
                    "siteAddress": ")" +
           image + R"(", "notes": ")" + safe + R"("},
        "transmitters": [
            {"label": ")" +
           image + R"(", "frequencyRange": 2, "accessibility": 3,
             "directivity": 2, "fields": {"freq": "900", "h": "20", "h2": "15", "d": "30",
             "sideLobe": "-10"}, "eirpW": 18000},
            {"label": ")" +
           safe + R"(", "frequencyRange": 2, "accessibility": 3,
             "directivity": 2, "fields": {"freq": "<b>9</b>", "h": "20", "h2": "15",
             "d": "30", "sideLobe": "-10"}, "eirpW": 1}]})";
}

} // namespace

class Form1PlainTextTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void siteWindowShowsTextsAsText();
    void messageBoxesShowTextsAsText();
    void siteReportShowsTextsAsText();
    void savedReportsShowTextsAsText();

private:
    SiteWindow* openMarkupSite();
    SiteWindow* siteWindow() const { return w->control<SiteWindow>(QStringLiteral("siteWindow")); }

    QTemporaryDir dir_;
};

SiteWindow* Form1PlainTextTest::openMarkupSite() {
    const QString path = dir_.filePath(QStringLiteral("markup.k52site"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(markupSite()) < 0) {
        return nullptr;
    }
    file.close();
    return w->window.openSiteFile(path) ? siteWindow() : nullptr;
}

// Every label and tooltip of both windows, and every cell of the table with its tooltip.
void Form1PlainTextTest::siteWindowShowsTextsAsText() {
    SiteWindow* site = openMarkupSite();
    QVERIFY2(site != nullptr, qPrintable(w->dialogs.messages.join('\n')));
    // Narrow enough that the verdict lines elide and take their text as a tooltip.
    site->resize(360, site->height());
    QApplication::processEvents();

    QList<QWidget*> widgets = site->findChildren<QWidget*>();
    widgets += w->window.findChildren<QWidget*>();
    widgets << site;
    QStringList shownLabels;
    for (QWidget* widget : std::as_const(widgets)) {
        QVERIFY2(!rendersMarkup(widget->toolTip()), qPrintable(widget->objectName()));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QVERIFY2(!rendersMarkup(label->text(), label->textFormat()),
                     qPrintable(label->objectName()));
            QCOMPARE(shownText(label->text(), label->textFormat()), label->text());
            shownLabels << label->text();
        }
    }
    QVERIFY(shownLabels.contains(QStringLiteral("Site: ") + kSafe));
    // The site's name elides with the whole line as its tooltip.
    auto* siteLabel = site->findChild<QLabel*>(QStringLiteral("siteLabel"));
    siteLabel->resize(siteLabel->fontMetrics().horizontalAdvance(siteLabel->text()) / 2,
                      siteLabel->height());
    QCOMPARE(shownText(siteLabel->toolTip()), siteLabel->text());
    for (const QString& name :
         {QStringLiteral("sitePublicVerdict"), QStringLiteral("siteOccupationalVerdict")}) {
        auto* verdict = site->findChild<QLabel*>(name);
        QVERIFY2(verdict->text().contains(QLatin1Char('"') + kSafe + QLatin1Char('"')),
                 qPrintable(verdict->text()));
        QCOMPARE(shownText(verdict->toolTip()), verdict->text());
    }
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("siteNameField"))->text(), kSafe);

    auto* table = site->findChild<QAbstractItemView*>(QStringLiteral("transmitters"));
    QVERIFY(table != nullptr);
    const QAbstractItemModel* model = table->model();
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = model->data(index, Qt::DisplayRole).toString();
            const QString tip = model->data(index, Qt::ToolTipRole).toString();
            QVERIFY2(!rendersMarkup(tip), qPrintable(tip));
            if (text.contains(QLatin1Char('<')) && !tip.isEmpty()) {
                QCOMPARE(shownText(tip), text);
            }
            cells << text;
        }
    }
    QVERIFY(cells.contains(kImage));
    QVERIFY(cells.contains(kSafe));
    QVERIFY2(cells.contains(QStringLiteral("400 - 2 000 MHz, <b>9</b> MHz")),
             qPrintable(cells.join(" | ")));
}

// The real boxes, not the recorded messages: a refusal that quotes an unknown key, and the
// question about a site's unsaved changes that names it.
void Form1PlainTextTest::messageBoxesShowTextsAsText() {
    const QString path = dir_.filePath(QStringLiteral("key.k52site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(R"({"format": "k52-site", "version": 1, "site": "x", "transmitters": [],
                          ")" +
                       kSafe.toUtf8() + R"(": 1})") > 0);
    file.close();
    k52::ModalDialogs modal;
    k52::Dialogs* const answering = k52::setDialogs(&modal);
    QVERIFY(!w->window.openSiteFile(path));
    siteWindow()->setSiteName(kSafe);
    modal.ask(siteWindow(), unsavedChangesQuestion(kSafe));
    k52::setDialogs(answering);

    QCOMPARE(w->watch.closed.size(), 2);
    const QString refusal = QStringLiteral("The site file %1 could not be opened: %2: not a key of "
                                           "a site file")
                                .arg(path, kSafe);
    const QString question =
        QStringLiteral("The site \"%1\" has unsaved changes. Save them?").arg(kSafe);
    const QStringList expected = {refusal, question};
    for (int i = 0; i < 2; ++i) {
        const ModalWatch::Modal& box = w->watch.closed[i];
        QVERIFY(box.isMessageBox);
        QCOMPARE(box.text, expected[i]);
        QCOMPARE(shownText(box.text, box.textFormat), box.text);
    }
    w->watch.closed.clear();
}

// The report's document holds the texts as text: no image of the file, no green heading.
void Form1PlainTextTest::siteReportShowsTextsAsText() {
    SiteWindow* site = openMarkupSite();
    QVERIFY2(site != nullptr, qPrintable(w->dialogs.messages.join('\n')));
    const k52::SiteCaptions captions{
        {QStringLiteral("100 - 400 MHz"), QStringLiteral("400 - 2 000 MHz"),
         QStringLiteral("2 000 - 300 000 MHz")},
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}};
    const k52::AssessmentReport report =
        k52::siteReport(site->site(), captions, k52::defaultSketchFolders(),
                        localeSymbols(QLocale()), QDateTime::currentDateTime());
    QString html;
    QString text;
    for (const std::unique_ptr<QTextDocument>& piece : report.pieces) {
        html += piece->toHtml();
        text += piece->toPlainText();
    }
    QVERIFY(!html.contains(QStringLiteral("src=\"file:///etc/hostname\"")));
    QVERIFY(!html.contains(QStringLiteral("#008000")));
    // The site, the label of the second transmitter, the operator and the notes; the report
    // number, the address and the first label.
    QVERIFY2(text.count(kSafe) >= 4, qPrintable(text));
    QVERIFY2(text.count(kImage) >= 3, qPrintable(text));
}

// The PDFs as saved, running lines included: the press's report with the site named in markup,
// and the site's.
void Form1PlainTextTest::savedReportsShowTextsAsText() {
    pasteInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), kSafe);
    enter(*w, {2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"});
    pressShowResults(*w);
    const QString press = dir_.filePath(QStringLiteral("press.pdf"));
    w->dialogs.setNextFileName(press);
    clickControl(w->control<QPushButton>(QStringLiteral("saveReportButton")));
    QVERIFY2(w->dialogs.messages.isEmpty(), qPrintable(w->dialogs.messages.join('\n')));
    const QString pressText = k52::test::pdfText(press);
    // The site in the header, and on every page's running line, where it may be elided.
    QVERIFY2(pressText.contains(kSafe), qPrintable(pressText));
    QVERIFY2(pressText.count(kSafe.left(30)) >= 2, qPrintable(pressText));

    SiteWindow* site = openMarkupSite();
    QVERIFY2(site != nullptr, qPrintable(w->dialogs.messages.join('\n')));
    const QString sitePdf = dir_.filePath(QStringLiteral("site.pdf"));
    w->dialogs.setNextFileName(sitePdf);
    site->findChild<QPushButton*>(QStringLiteral("reportButton"))->click();
    QVERIFY2(w->dialogs.messages.isEmpty(), qPrintable(w->dialogs.messages.join('\n')));
    const QString siteText = k52::test::pdfText(sitePdf);
    QVERIFY2(siteText.count(kSafe) >= 4, qPrintable(siteText));
    QVERIFY2(siteText.count(kImage) >= 3, qPrintable(siteText));
}

QTEST_MAIN(Form1PlainTextTest)
#include "form1_plaintext_test.moc"
