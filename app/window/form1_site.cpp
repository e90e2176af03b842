// SPDX-License-Identifier: Apache-2.0
// The site check's way into the site: "Transmitter:", "Add to site" and "Site…", the site
// window they open, and "Edit", which loads a transmitter's inputs back into the pages.
#include "app/window/form1.h"

#include "app/site/siteassessment.h"
#include "app/site/sitecheckgroup.h"
#include "app/site/sitereport.h"
#include "app/site/sitewindow.h"
#include "app/tools/eirpbudgetbutton.h"
#include "app/widgets/picturebox.h"
#include "app/widgets/wrappingradiobutton.h"
#include "app/window/localesymbols.h"
#include "calc/exactnumber.h"
#include "calc/pressrecord.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <span>

void Form1::connectSiteTransmitter() {
    // After the pages' handlers and the press, so that the state they leave is judged.
    connectToInputs(&Form1::updateAddToSite);
    connect(siteCheck_->eirpField(), &QLineEdit::textChanged, this, &Form1::updateAddToSite);
    connect(button1, &QPushButton::clicked, this, &Form1::updateAddToSite);
    connect(siteCheck_->addToSiteButton(), &QPushButton::clicked, this,
            [this] { addToSite(false); });
    connect(siteCheck_->addAsNewButton(), &QPushButton::clicked, this, [this] { addToSite(true); });
    connect(siteCheck_->siteWindowButton(), &QPushButton::clicked, this, &Form1::showSiteWindow);
    connect(siteCheck_->siteField(), &QLineEdit::textChanged, this, [this](const QString& name) {
        if (siteWindow_ != nullptr) {
            siteWindow_->setSiteName(name);
        }
    });
}

// In the regional format the site check reads it in: that of the results on show.
std::optional<k52::EirpAsWritten> Form1::installationEirp() const {
    const k52::RegionalSymbols symbols =
        lastPress_ ? lastPress_->symbols : localeSymbols(QLocale());
    return k52::readEirpAsWritten(siteCheck_->eirpField()->text().toStdString(), symbols);
}

k52::Site Form1::pressSite(const k52::ReportDetails& details) const {
    k52::Transmitter transmitter;
    transmitter.label = siteCheck_->transmitterField()->text().trimmed();
    if (transmitter.label.isEmpty()) {
        transmitter.label = QStringLiteral("Transmitter 1");
    }
    transmitter.selection = lastPress_->record.selection;
    for (const k52::Field field : k52::fieldsUsed(transmitter.selection)) {
        const auto at = static_cast<std::size_t>(field);
        transmitter.fields[at] = pressedInputs_->texts[at];
    }
    const std::optional<k52::EirpAsWritten> eirp = installationEirp();
    transmitter.eirpW = eirp ? eirp->watts : 0.0;
    if (eirp && !k52::doubleHoldsDecimal(eirp->written, eirp->watts)) {
        transmitter.eirpWritten = QString::fromStdString(eirp->written);
    }
    transmitter.budget =
        eirp ? siteCheck_->eirpBudgetButton()->budgetOf(eirp->watts) : std::nullopt;
    return {siteCheck_->siteField()->text(), {std::move(transmitter)}, k52::siteDetailsOf(details)};
}

void Form1::updateAddToSite() {
    const bool ready = resultsMatchInputs() && installationEirp().has_value();
    siteCheck_->addToSiteButton()->setEnabled(ready);
    siteCheck_->addAsNewButton()->setEnabled(ready);
}

SiteWindow* Form1::siteWindow() {
    if (siteWindow_ == nullptr) {
        // Opened from the command line before the first frame, when the pages wait for it.
        buildRest();
        const SiteWindow::Captions captions{
            {radioButton1->text(), radioButton2->text(), radioButton3->text()},
            {dir_1->text(), dir_2->text(), dir_3->text()}};
        siteWindow_ = new SiteWindow(captions, pictureBox2->sketchFolders(), this);
        siteWindow_->setSiteName(siteCheck_->siteField()->text());
        connect(siteWindow_, &SiteWindow::editRequested, this, &Form1::loadTransmitter);
        connect(siteWindow_, &SiteWindow::editingChanged, siteCheck_, &SiteCheckGroup::setEditing);
        connect(siteWindow_, &SiteWindow::siteNameLoaded, this, &Form1::siteOpened);
        connect(siteWindow_, &SiteWindow::siteChanged, this, &Form1::updateSiteCheck);
        connect(siteWindow_, &SiteWindow::editingChanged, this, &Form1::updateSiteCheck);
        connect(siteWindow_, &SiteWindow::siteNameLoaded, siteCheck_->siteField(),
                &QLineEdit::setText);
    }
    return siteWindow_;
}

void Form1::showSiteWindow() {
    SiteWindow* window = siteWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

// The press's inputs as entered, which resultsMatchInputs says are those on the pages.
std::optional<k52::Transmitter> Form1::pressedTransmitter() const {
    const std::optional<k52::EirpAsWritten> eirp = installationEirp();
    if (!resultsMatchInputs() || !eirp) {
        return std::nullopt;
    }
    k52::Transmitter transmitter;
    transmitter.label = siteCheck_->transmitterField()->text().trimmed();
    transmitter.selection = decision;
    for (const k52::Field field : k52::fieldsUsed(decision)) {
        transmitter.fields[static_cast<std::size_t>(field)] = numberBox(field)->text();
    }
    transmitter.eirpW = eirp->watts;
    if (!k52::doubleHoldsDecimal(eirp->written, eirp->watts)) {
        transmitter.eirpWritten = QString::fromStdString(eirp->written);
    }
    transmitter.budget = siteCheck_->eirpBudgetButton()->budgetOf(eirp->watts);
    return transmitter;
}

void Form1::addToSite(bool asNew) {
    std::optional<k52::Transmitter> transmitter = pressedTransmitter();
    if (!transmitter) {
        return;
    }
    SiteWindow* window = siteWindow();
    if (transmitter->label.isEmpty()) {
        transmitter->label = window->defaultLabel();
    }
    window->addTransmitter(std::move(*transmitter), asNew);
    siteCheck_->transmitterField()->clear();
    showSiteWindow();
}

namespace {

// The same transmitter, whatever its label: the fields its choices use, and its EIRP.
bool sameInputs(const k52::Transmitter& a, const k52::Transmitter& b) {
    if (a.selection != b.selection || a.eirpW != b.eirpW) {
        return false;
    }
    for (const k52::Field field : k52::fieldsUsed(a.selection)) {
        if (a.fields[static_cast<std::size_t>(field)] !=
            b.fields[static_cast<std::size_t>(field)]) {
            return false;
        }
    }
    return true;
}

// "General public: compliant (...)" as the site's line: "<whose>, general public: ...".
k52::VerdictLine siteLine(const QString& whose, const k52::VerdictLine& line) {
    QString text = QString::fromStdString(line.text);
    if (!text.isEmpty()) {
        text[0] = text[0].toLower();
    }
    return {(whose + QStringLiteral(", ") + text).toStdString(), line.compliant};
}

} // namespace

std::optional<Form1::PressInSite> Form1::pressInSite() const {
    std::optional<k52::Transmitter> pressed = pressedTransmitter();
    if (siteWindow_ == nullptr || !pressed) {
        return std::nullopt;
    }
    const k52::Site& site = siteWindow_->site();
    const std::uint64_t changes = siteWindow_->siteChanges();
    const std::optional<std::size_t> editing = siteWindow_->editing();
    if (pressInSiteMemo_ && pressInSiteMemo_->siteChanges == changes &&
        pressInSiteMemo_->editing == editing && pressInSiteMemo_->pressed == *pressed) {
        return pressInSiteMemo_->found;
    }
    PressInSiteMemo memo{changes, editing, *pressed, std::nullopt};
    const std::vector<k52::Transmitter>& transmitters = site.transmitters;
    const auto same =
        std::find_if(transmitters.begin(), transmitters.end(),
                     [&pressed](const k52::Transmitter& t) { return sameInputs(t, *pressed); });
    QString whose;
    QString label = pressed->label;
    // The row the press takes in the site: the one edited, a new one after the last, or none
    // where the site holds it already.
    std::optional<std::size_t> row;
    if (editing && *editing < transmitters.size()) {
        whose = QStringLiteral("Site with this one as no. %1").arg(*editing + 1);
        row = *editing;
    } else if (same != transmitters.end()) {
        whose = QStringLiteral("Site");
        label = label.isEmpty() ? same->label : label;
    } else {
        whose = QStringLiteral("Site with this one");
        row = transmitters.size();
    }
    const std::size_t count = transmitters.size() + (row == transmitters.size() ? 1 : 0);
    if (count > 1) {
        whose += QStringLiteral(" (%1 transmitters)").arg(count);
        // The group that fails, or the general public's, whose threshold is the lower.
        const k52::SiteAssessment& assessed = siteWindow_->assessment();
        const auto lines =
            row ? k52::siteVerdictLinesWith(site, assessed, *row, *pressed, lastPress_->symbols)
                : k52::siteVerdictLines(site, assessed, lastPress_->symbols);
        const k52::VerdictLine& binding =
            lines[0].compliant && !lines[1].compliant ? lines[1] : lines[0];
        memo.found = PressInSite{siteLine(whose, binding), label};
    }
    pressInSiteMemo_ = std::move(memo);
    return pressInSiteMemo_->found;
}

// The results stay on show; their verdicts and report wait for the next press.
void Form1::siteOpened() {
    pressedInputs_.reset();
    updateSiteCheck();
    updateAddToSite();
}

namespace {

// The number fields of each page, as loadTransmitter fills them in after the page's choice.
constexpr std::array kFrequencyPageFields = {k52::Field::freq};
constexpr std::array kAccessibilityPageFields = {k52::Field::h_txt, k52::Field::h2_txt,
                                                 k52::Field::a_txt, k52::Field::d_txt};
constexpr std::array kDirectivityPageFields = {k52::Field::Obw_txt, k52::Field::Asl_txt,
                                               k52::Field::Alpha_txt};

static_assert(kFrequencyPageFields.size() + kAccessibilityPageFields.size() +
                      kDirectivityPageFields.size() ==
                  k52::kFieldCount,
              "every number field is in the list of its page above");

} // namespace

// Through the pages' own buttons, in the order a user fills them in, so that every handler
// enables, clears and withdraws what it does for a user; each field then gets its text.
void Form1::loadTransmitter(const k52::Transmitter& t) {
    const auto ranges = std::to_array<QRadioButton*>({radioButton1, radioButton2, radioButton3});
    const auto categories = std::to_array<QRadioButton*>({acc1, acc2, acc3, acc4});
    const auto antennas = std::to_array<QRadioButton*>({dir_1, dir_2, dir_3});
    // A site file holds every choice the core has; each needs its button here.
    static_assert(
        std::tuple_size_v<decltype(ranges)> == std::size_t{k52::kFrequencyRanges} &&
            std::tuple_size_v<decltype(categories)> == std::size_t{k52::kAccessibilityCategories} &&
            std::tuple_size_v<decltype(antennas)> == std::size_t{k52::kDirectivityCategories},
        "a radio button for each choice");
    const auto fill = [this, &t](std::span<const k52::Field> fields) {
        for (const k52::Field field : fields) {
            numberBox(field)->setText(t.fields[static_cast<std::size_t>(field)]);
        }
    };
    ranges[static_cast<std::size_t>(t.selection.frequencyRange - 1)]->setChecked(true);
    fill(kFrequencyPageFields);
    categories[static_cast<std::size_t>(t.selection.accessibilityCategory - 1)]->setChecked(true);
    fill(kAccessibilityPageFields);
    antennas[static_cast<std::size_t>(t.selection.directivityCategory - 1)]->setChecked(true);
    fill(kDirectivityPageFields);
    const k52::RegionalSymbols symbols = localeSymbols(QLocale());
    siteCheck_->eirpField()->setText(
        t.eirpWritten.isEmpty()
            ? QString::fromStdString(k52::formatExactValue(t.eirpW, symbols))
            : QString(t.eirpWritten)
                  .replace(QLatin1Char('.'), QString::fromStdString(symbols.decimalSeparator)));
    siteCheck_->eirpBudgetButton()->setBudget(t.budget, t.eirpW);
    siteCheck_->transmitterField()->setText(t.label);
    tabControl1->setCurrentWidget(Result);
}

bool Form1::openSiteFile(const QString& path) {
    if (!siteWindow()->openFile(path)) {
        return false;
    }
    showSiteWindow();
    return true;
}

void Form1::closeEvent(QCloseEvent* event) {
    if (siteWindow_ != nullptr && !siteWindow_->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    if (siteWindow_ != nullptr) {
        siteWindow_->close();
    }
    event->accept();
}
