// SPDX-License-Identifier: Apache-2.0
// The site check's way into the site: "Transmitter:", "Add to site" and "Site…", the site
// window they open, and "Edit", which loads a transmitter's inputs back into the pages.
#include "app/form1.h"

#include "app/eirpbudgetbutton.h"
#include "app/localesymbols.h"
#include "app/picturebox.h"
#include "app/sitereport.h"
#include "app/sitewindow.h"
#include "app/wrappingradiobutton.h"
#include "calc/exactnumber.h"
#include "calc/pressrecord.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <array>

// Moves a transmitter's inputs between the pages and the site window, in both directions. "Add to
// site" is enabled while the results match the inputs and the EIRP can be read; button5_Click then
// collects the selection, the fields it uses and the EIRP, and loadTransmitter plays such a record
// back into the pages when the site window asks for an edit. siteWindow() creates that window on
// first use, and signals keep the site's name the same in both places. buildSiteTransmitter has to
// run once eirp_txt, site_txt, button1 and the pages' inputs exist, since it connects to them.
void Form1::buildSiteTransmitter(QGroupBox* box) {
    button7 = new EirpBudgetButton(eirp_txt, box);
    place(button7, QStringLiteral("button7"), QRect(352, 66, 24, 24));
    transmitter_label = label(QStringLiteral("Transmitter:"), box);
    placeAutoSize(transmitter_label, QStringLiteral("transmitter_label"), QPoint(380, 69));
    transmitter_txt = new QLineEdit(box);
    place(transmitter_txt, QStringLiteral("transmitter_txt"), QRect(470, 66, 274, 24));
    transmitter_txt->setMaxLength(k52::kTransmitterLabelMaxLength);
    transmitter_txt->setPlaceholderText(QStringLiteral("e.g. LTE 1800 sector A"));
    transmitter_label->setBuddy(transmitter_txt);

    button5 = new QPushButton(QStringLiteral("Add to site"), box);
    place(button5, QStringLiteral("button5"), QRect(56, 176, 121, 30));
    button5->setEnabled(false);
    button6 = new QPushButton(QStringLiteral("Site\u2026"), box);
    place(button6, QStringLiteral("button6"), QRect(588, 176, 121, 30));
    for (QPushButton* button : {button5, button6}) {
        // Lets Enter press the button while it has the focus; outside a dialog this is off by
        // default.
        button->setAutoDefault(true);
    }

    // After the pages' handlers and the press, so that the state they leave is judged.
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        // The enumerators of Field serve as indexes, so they must run from 0 to kFieldCount - 1
        // without gaps.
        connect(numberBox(static_cast<k52::Field>(i)), &QLineEdit::textChanged, this,
                &Form1::updateAddToSite);
    }
    const std::array<QRadioButton*, 10> choices = {
        radioButton1, radioButton2, radioButton3, acc1, acc2, acc3, acc4, dir_1, dir_2, dir_3};
    for (QRadioButton* choice : choices) {
        // Changing a choice toggles two buttons, one off and one on, so the slot runs twice. It
        // only recomputes the enabled state, so the last run decides.
        connect(choice, &QRadioButton::toggled, this, &Form1::updateAddToSite);
    }
    connect(eirp_txt, &QLineEdit::textChanged, this, &Form1::updateAddToSite);
    connect(button1, &QPushButton::clicked, this, &Form1::updateAddToSite);
    connect(button5, &QPushButton::clicked, this, &Form1::button5_Click);
    connect(button6, &QPushButton::clicked, this, &Form1::showSiteWindow);
    // Before the site window exists there is nothing to update; siteWindow() hands over the
    // current name when it creates it. A name coming from the window does not circle, because
    // QLineEdit emits textChanged only when the text differs.
    connect(site_txt, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (siteWindow_ != nullptr) {
            siteWindow_->setSiteName(name);
        }
    });
}

// In the regional format the site check reads it in: that of the results on show.
std::optional<k52::EirpAsWritten> Form1::installationEirp() const {
    // Until there is a press the current locale decides. After one its symbols are kept, so a
    // later change of the system's format does not alter how the same text is read.
    const k52::RegionalSymbols symbols =
        lastPress_ ? lastPress_->symbols : localeSymbols(QLocale());
    return k52::readEirpAsWritten(eirp_txt->text().toStdString(), symbols);
}

// Requires a press: lastPress_ and pressedInputs_ must hold values. Selection and number fields
// come from that press, while the label, the EIRP and the site's name are read from the window as
// they are now.
k52::Site Form1::pressSite(const k52::ReportDetails& details) const {
    k52::Transmitter transmitter;
    transmitter.label = transmitter_txt->text().trimmed();
    if (transmitter.label.isEmpty()) {
        transmitter.label = QStringLiteral("Transmitter 1");
    }
    transmitter.selection = lastPress_->record.selection;
    // Only the fields this selection uses are copied; the others keep their initial value.
    for (const k52::Field field : k52::fieldsUsed(transmitter.selection)) {
        const auto at = static_cast<std::size_t>(field);
        transmitter.fields[at] = pressedInputs_->texts[at];
    }
    const std::optional<k52::EirpAsWritten> eirp = installationEirp();
    // An EIRP that cannot be read is recorded as 0 W and without a budget.
    transmitter.eirpW = eirp ? eirp->watts : 0.0;
    transmitter.budget = eirp ? button7->budgetOf(eirp->watts) : std::nullopt;
    return {site_txt->text(), {std::move(transmitter)}, k52::siteDetailsOf(details)};
}

void Form1::updateAddToSite() {
    button5->setEnabled(resultsMatchInputs() && installationEirp().has_value());
}

SiteWindow* Form1::siteWindow() {
    // Created once and then reused. With this window as its parent it is deleted along with it.
    if (siteWindow_ == nullptr) {
        // Opened from the command line before the first frame, when the pages wait for it.
        buildRest();
        // The captions are taken from the buttons themselves, so the pages must have been built by
        // now.
        const SiteWindow::Captions captions{
            {radioButton1->text(), radioButton2->text(), radioButton3->text()},
            {dir_1->text(), dir_2->text(), dir_3->text()}};
        siteWindow_ = new SiteWindow(captions, pictureBox2->sketchFolders(), this);
        siteWindow_->setSiteName(site_txt->text());
        connect(siteWindow_, &SiteWindow::editRequested, this, &Form1::loadTransmitter);
        connect(siteWindow_, &SiteWindow::siteNameLoaded, site_txt, &QLineEdit::setText);
    }
    return siteWindow_;
}

void Form1::showSiteWindow() {
    SiteWindow* window = siteWindow();
    // show() alone does nothing for a window that is already visible but covered; the next two
    // calls bring it to the front and give it the focus.
    window->show();
    window->raise();
    window->activateWindow();
}

// The press's inputs as entered, which resultsMatchInputs says are those on the pages.
void Form1::button5_Click() {
    const std::optional<k52::EirpAsWritten> eirp = installationEirp();
    // Tests again what updateAddToSite tested, so a click that arrives after the inputs changed
    // adds nothing.
    if (!resultsMatchInputs() || !eirp) {
        return;
    }
    SiteWindow* window = siteWindow();
    k52::Transmitter transmitter;
    transmitter.label = transmitter_txt->text().trimmed();
    if (transmitter.label.isEmpty()) {
        transmitter.label = window->defaultLabel();
    }
    transmitter.selection = decision;
    // Text left in a field that the selection does not use is not carried into the site.
    for (const k52::Field field : k52::fieldsUsed(decision)) {
        transmitter.fields[static_cast<std::size_t>(field)] = numberBox(field)->text();
    }
    transmitter.eirpW = eirp->watts;
    // The text is kept only when the double does not hold the decimal as entered; loadTransmitter
    // then prefers it to the number, so an edit shows what was typed.
    if (!k52::doubleHoldsDecimal(eirp->written, eirp->watts)) {
        transmitter.eirpWritten = QString::fromStdString(eirp->written);
    }
    transmitter.budget = button7->budgetOf(eirp->watts);
    window->addTransmitter(std::move(transmitter));
    // Only the label is cleared. The inputs stay for the next transmitter, which gets a default
    // label if none is typed.
    transmitter_txt->clear();
    showSiteWindow();
}

// Through the pages' own buttons, in the order a user fills them in, so that every handler
// enables, clears and withdraws what it does for a user; each field then gets its text.
void Form1::loadTransmitter(const k52::Transmitter& t) {
    const std::array<QRadioButton*, 3> ranges = {radioButton1, radioButton2, radioButton3};
    const std::array<QRadioButton*, 4> categories = {acc1, acc2, acc3, acc4};
    const std::array<QRadioButton*, 3> antennas = {dir_1, dir_2, dir_3};
    const auto fill = [this, &t](std::initializer_list<k52::Field> fields) {
        for (const k52::Field field : fields) {
            numberBox(field)->setText(t.fields[static_cast<std::size_t>(field)]);
        }
    };
    // The record counts from 1 and the array from 0: range 2 checks ranges[1], which is
    // radioButton2. A value of 0 or beyond the last button would index outside the array, so the
    // selection must be valid before it gets here; the same holds for the two categories below.
    ranges[static_cast<std::size_t>(t.selection.frequencyRange - 1)]->setChecked(true);
    // The text follows the choice, because a choice handler may clear or disable fields and would
    // otherwise wipe what was just loaded.
    fill({k52::Field::freq});
    categories[static_cast<std::size_t>(t.selection.accessibilityCategory - 1)]->setChecked(true);
    fill({k52::Field::h_txt, k52::Field::h2_txt, k52::Field::a_txt, k52::Field::d_txt});
    antennas[static_cast<std::size_t>(t.selection.directivityCategory - 1)]->setChecked(true);
    fill({k52::Field::Obw_txt, k52::Field::Asl_txt, k52::Field::Alpha_txt});
    const k52::RegionalSymbols symbols = localeSymbols(QLocale());
    // The written form uses a point as its decimal separator and is shown with the regional one:
    // "1234.5" becomes "1234,5" where that is a comma. The copy is needed because replace()
    // changes the string in place and t is const.
    eirp_txt->setText(
        t.eirpWritten.isEmpty()
            ? QString::fromStdString(k52::formatExactValue(t.eirpW, symbols))
            : QString(t.eirpWritten)
                  .replace(QLatin1Char('.'), QString::fromStdString(symbols.decimalSeparator)));
    // Set once eirp_txt has its final text, since button7 was built on that field, and together
    // with the watts the budget belongs to.
    button7->setBudget(t.budget, t.eirpW);
    transmitter_txt->setText(t.label);
    tabControl1->setCurrentWidget(Result);
}

bool Form1::openSiteFile(const QString& path) {
    // On failure the site window has been created but is not shown or brought forward by this
    // call.
    if (!siteWindow()->openFile(path)) {
        return false;
    }
    showSiteWindow();
    return true;
}

void Form1::closeEvent(QCloseEvent* event) {
    // A false answer ignores the event before anything is closed, so both windows stay open with
    // the site intact.
    if (siteWindow_ != nullptr && !siteWindow_->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    if (siteWindow_ != nullptr) {
        siteWindow_->close();
    }
    event->accept();
}
