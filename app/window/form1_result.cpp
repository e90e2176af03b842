// SPDX-License-Identifier: Apache-2.0
// Form1's Result page: "Show results" (button1), the two result boxes, and the site check group
// below them, kept up to date, with the report it saves and prints.
#include "app/window/form1.h"

#include "app/report/reportdetailsdialog.h"
#include "app/site/sitecheckgroup.h"
#include "app/tools/eirpbudgetbutton.h"
#include "app/widgets/picturebox.h"
#include "app/widgets/wrappingradiobutton.h"
#include "app/window/designstyle.h"
#include "app/window/dialogs.h"
#include "app/window/localesymbols.h"
#include "app/window/resultsview.h"
#include "app/window/windowresources.h"
#include "calc/pressrecord.h"
#include "calc/showresults.h"
#include "calc/verdict.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <array>
#include <utility>

namespace {

const std::string kInputsChanged =
    "Inputs changed since the last results: press \"Show results\" to check again";

k52::ShownSketch shownSketch(const PictureBox* box) {
    return {box->imageLocation(), box->showsErrorImage() ? QImage() : box->image().toImage()};
}

} // namespace

void Form1::buildResultPage() {
    QWidget* page = Result;
    const QFont text = designFont(kResultPagePoints);
    resultFont_ = designFont(kResultPagePoints, true);

    label19 = label(QStringLiteral("[W]"), page);
    setFontWhenShown(label19, text);
    placeAutoSize(label19, QStringLiteral("label19"), QPoint(517, 188));
    label19->setAccessibleDescription(QStringLiteral("Unit of the occupational threshold"));
    label18 = label(QStringLiteral("[W]"), page);
    setFontWhenShown(label18, text);
    placeAutoSize(label18, QStringLiteral("label18"), QPoint(339, 188));
    label18->setAccessibleDescription(QStringLiteral("Unit of the general-public threshold"));
    label17 = label(QStringLiteral("EIRP:"), page);
    setFontWhenShown(label17, designFont(kEirpCaptionPoints, true));
    place(label17, QStringLiteral("label17"), QRect(345, 88, 82, 31));
    label17->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Read-only rather than disabled, so that the results can be selected and copied.
    textBox2 = new QLineEdit(page);
    place(textBox2, QStringLiteral("textBox2"), QRect(411, 185, 100, 24));
    textBox1 = new QLineEdit(page);
    place(textBox1, QStringLiteral("textBox1"), QRect(233, 185, 100, 24));
    for (QLineEdit* box : {textBox1, textBox2}) {
        setFontWhenShown(box, resultFont_);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    label6 = label(QStringLiteral("Occupational"), page);
    setFontWhenShown(label6, text);
    placeAutoSize(label6, QStringLiteral("label6"), QPoint(408, 153));
    label6->setBuddy(textBox2);
    label5 = label(QStringLiteral("General public"), page);
    setFontWhenShown(label5, text);
    placeAutoSize(label5, QStringLiteral("label5"), QPoint(231, 153));
    label5->setBuddy(textBox1);

    button1 = new QPushButton(QStringLiteral("Show results"), page);
    place(button1, QStringLiteral("button1"), QRect(315, 242, 121, 30));
    setFontWhenShown(button1, text);
    // Enter on the focused button presses it, as Space does.
    button1->setAutoDefault(true);
    connect(button1, &QPushButton::clicked, this, &Form1::button1_Click);

    stackInAddedOrder({label19, label18, label17, textBox2, textBox1, label6, label5, button1});
    buildCorrectedFormulaNote(page);
    buildSiteCheck(page);
    buildComplyButton(page);
}

// Between the results and "Show results", shown only by a press whose formula cell is one of the
// corrected ones, so that the figures are never taken for the published cell's.
void Form1::buildCorrectedFormulaNote(QWidget* page) {
    correctedFormulaNote_ = label(QStringLiteral("Corrected formula: the published cell "
                                                 "overstates this threshold; see the report"),
                                  page);
    place(correctedFormulaNote_, QStringLiteral("correctedFormulaNote"), QRect(8, 213, 764, 24));
    correctedFormulaNote_->setAlignment(Qt::AlignCenter);
    setFontWhenShown(correctedFormulaNote_, designFont(kResultPagePoints, false, true));
    correctedFormulaNote_->hide();
}

// The default locale is the user's regional settings unless a test has set another. The
// page's own fonts come first, so that none replaces the one the results are fitted in.
void Form1::button1_Click() {
    runWaitingSteps(Result);
    const auto boxOf = [this](k52::Field which) { return numberBox(which); };
    WindowResultsView view(this, boxOf, textBox1, textBox2, resultFont_);
    const k52::RegionalSymbols symbols = localeSymbols(QLocale());
    k52::PressDetails details;
    const k52::PressOutcome outcome = k52::showResults(decision, view, symbols, &details);
    std::optional<k52::PressRecord> record = k52::recordPress(decision, outcome, details);
    correctedFormulaNote_->setVisible(record && record->correctedCell);
    if (record) {
        lastPress_ = k52::assessedPress(
            std::move(*record), QDateTime::currentDateTime(), symbols,
            {radioButton1->text(), radioButton2->text(), radioButton3->text()},
            {dir_1->text(), dir_2->text(), dir_3->text()}, shownSketch(pictureBox2),
            shownSketch(pictureBox1), currentInputs().texts);
        pressedInputs_ = currentInputs();
    }
    updateSiteCheck();
}

// The free area below "Show results": the installation's EIRP against the thresholds on show,
// and the report of the press that produced them.
void Form1::buildSiteCheck(QWidget* page) {
    siteCheck_ = new SiteCheckGroup(page);
    place(siteCheck_, QStringLiteral("siteCheckGroup"), QRect(8, 292, 764, 226));
    siteCheck_->setStyle(designStyle_);
    setFontWhenShown(siteCheck_, designFont(kResultPagePoints));
    filterKeys(siteCheck_->eirpField(), &Form1::eirp_txt_KeyPress);

    connect(siteCheck_->eirpField(), &QLineEdit::textChanged, this, &Form1::updateSiteCheck);
    // Connected after the pages' own handlers, so that a choice is judged once its handler has
    // recorded it and cleared the fields it closes.
    connectToInputs(&Form1::inputsChanged);
    connect(siteCheck_->saveReportButton(), &QPushButton::clicked, this, &Form1::saveReport);
    connect(siteCheck_->printReportButton(), &QPushButton::clicked, this, &Form1::printReport);
    connect(siteCheck_->reportDetailsButton(), &QPushButton::clicked, this,
            &Form1::editReportDetails);
    connectSiteTransmitter();
}

void Form1::eirp_txt_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}

Form1::PressInputs Form1::currentInputs() const {
    PressInputs inputs{decision, {}};
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        inputs.texts[i] = numberBox(static_cast<k52::Field>(i))->text();
    }
    return inputs;
}

bool Form1::resultsMatchInputs() const {
    return lastPress_ && pressedInputs_ == currentInputs();
}

// Before the first result there is no verdict to withdraw.
void Form1::inputsChanged() {
    if (lastPress_) {
        updateSiteCheck();
    }
}

// Judged against the results on show, in the format they were shown in, while they still belong
// to the inputs; the verdicts are elided in the page's own font. The report buttons follow, so
// that a report always matches what the window shows.
void Form1::updateSiteCheck() {
    runWaitingSteps(Result);
    const bool current = resultsMatchInputs();
    siteCheck_->saveReportButton()->setEnabled(current);
    siteCheck_->printReportButton()->setEnabled(current);
    if (lastPress_ && !current) {
        siteCheck_->showVerdicts({kInputsChanged, false}, {});
        return;
    }
    std::optional<k52::ThresholdResults> results;
    k52::RegionalSymbols symbols = localeSymbols(QLocale());
    if (lastPress_) {
        results = lastPress_->record.results;
        symbols = lastPress_->symbols;
    }
    const auto lines =
        k52::siteCheckLines(siteCheck_->eirpField()->text().toStdString(), results, symbols);
    const std::optional<PressInSite> inSite = lastPress_ ? pressInSite() : std::nullopt;
    if (inSite) {
        siteCheck_->showVerdicts(k52::thisTransmitters(lines[0]), k52::thisTransmitters(lines[1]),
                                 inSite->verdict);
    } else {
        siteCheck_->showVerdicts(lines[0], lines[1]);
    }
}

// Details never edited are the remembered assessor and organisation, issued today.
k52::AssessmentReport Form1::report() const {
    const std::optional<k52::EirpAsWritten> eirp = installationEirp();
    k52::SiteEntry entry;
    entry.site = siteCheck_->siteField()->text();
    entry.eirpText = siteCheck_->eirpField()->text();
    entry.budget = eirp ? siteCheck_->eirpBudgetButton()->budgetOf(eirp->watts) : std::nullopt;
    entry.transmitter = siteCheck_->transmitterField()->text().trimmed();
    entry.chartField = complyField_;
    if (const std::optional<PressInSite> inSite = pressInSite()) {
        entry.transmitter = inSite->label;
        entry.siteVerdict = inSite->verdict;
    }
    const k52::ReportDetails details = reportDetails_.value_or(k52::initialReportDetails());
    return k52::assessmentReport(*lastPress_, entry, details,
                                 k52::siteFileBytes(pressSite(details)));
}

void Form1::saveReport() {
    if (!resultsMatchInputs()) {
        return;
    }
    const QString suggested = QDir(k52::documentsFolder())
                                  .filePath(k52::defaultReportFileName(
                                      siteCheck_->siteField()->text(), lastPress_->pressedAt));
    k52::saveReportWithDialog(this, QStringLiteral("Save report"), suggested,
                              [this] { return report(); });
}

void Form1::printReport() {
    if (!resultsMatchInputs()) {
        return;
    }
    k52::makeReport(this, [this] { k52::printWithDialog(this, report()); });
}

k52::ReportDetails& Form1::reportDetails() {
    if (!reportDetails_) {
        reportDetails_ = k52::initialReportDetails();
    }
    return *reportDetails_;
}

void Form1::editReportDetails() {
    if (std::optional<k52::ReportDetails> edited = k52::editReportDetails(this, reportDetails())) {
        reportDetails() = std::move(*edited);
    }
}

void Form1::connectToInputs(void (Form1::*handler)()) {
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        connect(numberBox(static_cast<k52::Field>(i)), &QLineEdit::textChanged, this, handler);
    }
    const std::initializer_list<QRadioButton*> choices = {
        radioButton1, radioButton2, radioButton3, acc1, acc2, acc3, acc4, dir_1, dir_2, dir_3};
    for (QRadioButton* choice : choices) {
        connect(choice, &QRadioButton::toggled, this, handler);
    }
}

// Without a default, the compiler names any field of the core that has no box here.
QLineEdit* Form1::numberBox(k52::Field which) const {
    switch (which) {
    case k52::Field::freq:
        return freq;
    case k52::Field::a_txt:
        return a_txt;
    case k52::Field::Asl_txt:
        return Asl_txt;
    case k52::Field::d_txt:
        return d_txt;
    case k52::Field::h_txt:
        return h_txt;
    case k52::Field::h2_txt:
        return h2_txt;
    case k52::Field::Alpha_txt:
        return Alpha_txt;
    case k52::Field::Obw_txt:
        return Obw_txt;
    }
    return nullptr;
}
