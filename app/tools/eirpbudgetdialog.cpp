// SPDX-License-Identifier: Apache-2.0
// "EIRP from transmitter power": the budget's entries, their formula and OK's checks.
#include "app/tools/eirpbudgetdialog.h"

#include "app/window/dialogs.h"
#include "app/window/numericentry.h"
#include "calc/groupednumber.h"
#include "calc/numberreading.h"
#include "calc/pressrecord.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

namespace k52 {

namespace {

// An entry and the words of its messages.
struct EntryWords {
    // Shown when the entry is empty or holds only white space.
    const char* insert;
    // Shown when there is text in the entry but it does not read as a number.
    const char* invalid;
};

constexpr EntryWords kPowerWords{"Insert transmitter power", "Invalid transmitter power value"};
constexpr EntryWords kCarrierWords{"Insert number of carriers", "Invalid number of carriers"};
constexpr EntryWords kLossWords{"Insert losses", "Invalid losses value"};
constexpr EntryWords kGainWords{"Insert antenna gain", "Invalid antenna gain value"};
constexpr EntryWords kErpWords{"Insert ERP value", "Invalid ERP value"};

// The order is that of the box's rows. read() turns a row into a unit through this array, while
// the constructor and eventFilter compare rows with the enumerators' own values, so the array has
// to keep the order of the enumerators.
constexpr std::array<PowerUnit, 4> kPowerUnits = {PowerUnit::W, PowerUnit::mW, PowerUnit::dBm,
                                                  PowerUnit::dBW};
// Bound to the enumerators' order in the same way, since the constructor uses a unit's value as
// its row.
constexpr std::array<GainUnit, 2> kGainUnits = {GainUnit::dBi, GainUnit::dBd};

QLineEdit* entry(const QString& accessibleName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(140);
    edit->setAccessibleName(accessibleName);
    return edit;
}

// An entry and its unit side by side.
QWidget* withUnit(QLineEdit* edit, QWidget* unit, QWidget* parent) {
    // The layout makes the row the parent of both widgets. Without margins the entry lines up with
    // the carriers' entry, which has no row of its own, and the stretch keeps the unit next to its
    // entry.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(unit);
    layout->addStretch(1);
    return row;
}

QString numberText(double value, const RegionalSymbols& symbols) {
    return QString::fromStdString(formatReadNumber(value, symbols));
}

} // namespace

// Starts from a budget accepted or loaded earlier, or, with none, from the transmitter power with
// one carrier and no losses. The entries are filled before the signals are connected, so that
// update() runs once on the finished form and not after each setText.
EirpBudgetDialog::EirpBudgetDialog(const std::optional<EirpBudget>& budget,
                                   const RegionalSymbols& symbols, QWidget* parent)
    : QDialog(parent), symbols_(symbols) {
    setWindowTitle(QStringLiteral("EIRP from transmitter power"));
    fromPower = new QRadioButton(QStringLiteral("From the &transmitter power"), this);
    fromErp = new QRadioButton(QStringLiteral("From an &ERP"), this);
    auto* modes = new QButtonGroup(this);
    modes->addButton(fromPower);
    modes->addButton(fromErp);

    power = entry(QStringLiteral("Transmitter power"), this);
    powerUnit = new QComboBox(this);
    for (const PowerUnit unit : kPowerUnits) {
        powerUnit->addItem(QString::fromUtf8(unitText(unit)));
    }
    powerUnit->setAccessibleName(QStringLiteral("Unit of the transmitter power"));
    carriers = entry(QStringLiteral("Number of carriers"), this);
    carriers->setText(QStringLiteral("1"));
    losses = entry(QStringLiteral("Losses"), this);
    losses->setText(QStringLiteral("0"));
    gain = entry(QStringLiteral("Antenna gain"), this);
    gainUnit = new QComboBox(this);
    for (const GainUnit unit : kGainUnits) {
        gainUnit->addItem(QString::fromUtf8(unitText(unit)));
    }
    gainUnit->setAccessibleName(QStringLiteral("Unit of the antenna gain"));
    erp = entry(QStringLiteral("ERP"), this);

    auto* form = new QFormLayout;
    form->addRow(fromPower);
    form->addRow(QStringLiteral("Transmitter &power (per carrier):"),
                 withUnit(power, powerUnit, this));
    form->addRow(QStringLiteral("&Carriers:"), carriers);
    form->addRow(QStringLiteral("&Losses (feeder, connectors):"),
                 withUnit(losses, new QLabel(QStringLiteral("dB"), this), this));
    form->addRow(QStringLiteral("Antenna &gain:"), withUnit(gain, gainUnit, this));
    form->addRow(fromErp);
    form->addRow(QStringLiteral("E&RP:"),
                 withUnit(erp, new QLabel(QStringLiteral("W"), this), this));

    formula = new QLabel(this);
    formula->setObjectName(QStringLiteral("formula"));
    result = new QLabel(this);
    result->setObjectName(QStringLiteral("result"));
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps room for two lines from the start, so that a text that wraps does not shift the rows
    // above and the buttons below.
    result->setMinimumHeight(2 * result->fontMetrics().lineSpacing());
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Leads to this class's accept(), which checks the entries before it lets the dialog close.
    connect(buttons, &QDialogButtonBox::accepted, this, &EirpBudgetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EirpBudgetDialog::reject);

    // In the order of the form, each way of working it out followed by its entries.
    QWidget* previous = fromPower;
    for (QWidget* next : std::initializer_list<QWidget*>{
             power, powerUnit, carriers, losses, gain, gainUnit, fromErp, erp,
             buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Cancel)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(formula);
    layout->addWidget(result);
    layout->addWidget(buttons);
    setMinimumWidth(560);

    // Set only when the budget was given as an ERP, so it decides which entries are filled, which
    // way is checked and where the focus goes.
    const std::optional<ErpBudget> erpBudget =
        budget && std::holds_alternative<ErpBudget>(*budget)
            ? std::optional<ErpBudget>(std::get<ErpBudget>(*budget))
            : std::nullopt;
    if (erpBudget) {
        erp->setText(numberText(erpBudget->erpW, symbols_));
    } else if (budget) {
        // Counts on PowerBudget being the only other alternative; std::get would throw for a
        // further one.
        const PowerBudget& b = std::get<PowerBudget>(*budget);
        power->setText(numberText(b.power, symbols_));
        powerUnit->setCurrentIndex(static_cast<int>(b.powerUnit));
        carriers->setText(numberText(b.carriers, symbols_));
        losses->setText(numberText(b.lossDb, symbols_));
        gain->setText(numberText(b.gain, symbols_));
        gainUnit->setCurrentIndex(static_cast<int>(b.gainUnit));
    }
    (erpBudget ? fromErp : fromPower)->setChecked(true);

    for (QLineEdit* edit : {power, carriers, losses, gain, erp}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &EirpBudgetDialog::update);
    }
    for (QComboBox* unit : {powerUnit, gainUnit}) {
        connect(unit, &QComboBox::currentIndexChanged, this, &EirpBudgetDialog::update);
    }
    // One button's signal is enough: the two exclude each other, so a change of either toggles
    // fromPower.
    connect(fromPower, &QRadioButton::toggled, this, &EirpBudgetDialog::update);
    update();
    (erpBudget ? erp : power)->setFocus();
}

// The keys the window's number fields take, the sign only where a figure in decibels may be
// below zero; Enter and Escape still answer the dialog.
bool EirpBudgetDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The gain may have a minus in either unit, the power only in dBm or dBW, which are the
        // rows from dBm on. Losses, carriers and the ERP take none.
        const bool minusAllowed =
            watched == gain ||
            (watched == power && powerUnit->currentIndex() >= static_cast<int>(PowerUnit::dBm));
        // A key that types nothing passes the loop untouched, and one refused character drops the
        // whole key press. Text pasted from the context menu does not come through here, so read()
        // has to judge the content anyway.
        for (const QChar c : typedCharacters(*static_cast<QKeyEvent*>(event))) {
            if (c == u'\r' || c == u'\x1b') {
                continue;
            }
            KeyPressEventArgs e{c.unicode()};
            filterNumberKey(e, minusAllowed);
            if (e.handled) {
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reads the form anew at each call and gives either the problems or the budget with its EIRP, not
// both. budget(), eirpW(), problems() and update() all rest on it, so what is shown and what OK
// hands over follow the same rules.
EirpBudgetDialog::Reading EirpBudgetDialog::read() const {
    // Each entry is read, or says why not; the core then checks those that read.
    std::array<QString, 6> unread; // by BudgetEntry
    // Notes a message under the entry's own place when the text does not read, and still returns a
    // number, 1 for the carriers and 0 for the others, so that a budget can be put together and
    // the remaining entries checked.
    const auto value = [&](const QLineEdit* edit, BudgetEntry which, const EntryWords& words) {
        const std::string text = edit->text().toStdString();
        const std::optional<double> number = readRegionalNumber(text, symbols_);
        if (!number) {
            unread[static_cast<std::size_t>(which)] =
                QString::fromUtf8(trimWhiteSpace(text).empty() ? words.insert : words.invalid);
        }
        return number.value_or(which == BudgetEntry::carriers ? 1.0 : 0.0);
    };
    EirpBudget budget;
    // Only the entries of the chosen way are read, so a bad text left in a disabled entry does not
    // hold up OK.
    if (fromErp->isChecked()) {
        budget = ErpBudget{value(erp, BudgetEntry::erp, kErpWords)};
    } else {
        PowerBudget b;
        b.power = value(power, BudgetEntry::power, kPowerWords);
        b.powerUnit = kPowerUnits[static_cast<std::size_t>(powerUnit->currentIndex())];
        b.carriers = value(carriers, BudgetEntry::carriers, kCarrierWords);
        b.lossDb = value(losses, BudgetEntry::loss, kLossWords);
        b.gain = value(gain, BudgetEntry::gain, kGainWords);
        b.gainUnit = kGainUnits[static_cast<std::size_t>(gainUnit->currentIndex())];
        budget = b;
    }
    const bool allRead =
        std::all_of(unread.begin(), unread.end(), [](const QString& p) { return p.isEmpty(); });
    const BudgetOutcome outcome = computeEirp(budget);
    Reading reading;
    // Goes by entry and not by the order of the core's messages, so the problems come in the order
    // of BudgetEntry. An entry that did not read gives its own message and skips the core's, which
    // would be about a number the user never typed.
    for (std::size_t at = 0; at < unread.size(); ++at) {
        if (!unread[at].isEmpty()) {
            reading.problems << unread[at];
            continue;
        }
        for (const BudgetMessage& message : outcome.messages) {
            // The limit is judged on a budget that reads whole.
            if (static_cast<std::size_t>(message.entry) == at &&
                (allRead || message.entry != BudgetEntry::eirp)) {
                reading.problems << QString::fromStdString(message.text);
            }
        }
    }
    // Budget and EIRP are handed out together and only without problems, so a caller that finds
    // one may use the other.
    if (reading.problems.isEmpty()) {
        reading.budget = budget;
        reading.eirpW = outcome.eirpW;
    }
    return reading;
}

std::optional<EirpBudget> EirpBudgetDialog::budget() const {
    return read().budget;
}

std::optional<double> EirpBudgetDialog::eirpW() const {
    return read().eirpW;
}

QStringList EirpBudgetDialog::problems() const {
    return read().problems;
}

// Runs on each change of an entry, a unit or the way. It hides QWidget::update(), which is not
// virtual, so Qt's own repaint requests do not come here.
void EirpBudgetDialog::update() {
    const bool byErp = fromErp->isChecked();
    // Disabled entries keep their text, so switching to the ERP and back loses nothing.
    for (QWidget* control : {static_cast<QWidget*>(power), static_cast<QWidget*>(powerUnit),
                             static_cast<QWidget*>(carriers), static_cast<QWidget*>(losses),
                             static_cast<QWidget*>(gain), static_cast<QWidget*>(gainUnit)}) {
        control->setEnabled(!byErp);
    }
    erp->setEnabled(byErp);
    // An ERP of 100 W, for example, gives 100 × 10^0.215, about 164.06 W. From the power, 20 W
    // with 2 carriers, 17 dBi and 2 dB of losses give 40 × 10^1.5, about 1264.9 W.
    formula->setText(byErp ? QStringLiteral("EIRP = ERP \u00D7 10^(2.15 / 10)")
                           : QStringLiteral("EIRP = P \u00D7 n \u00D7 10^((G \u2212 L) / 10), "
                                            "P in W, G in dBi (dBd + 2.15)"));
    const Reading reading = read();
    // Only the first problem is shown while typing; OK shows them all. front() needs a non-empty
    // list, so computeEirp has to give a message whenever it gives no EIRP.
    result->setText(reading.eirpW ? QString::fromStdString(
                                        budgetFormula(*reading.budget, *reading.eirpW, symbols_))
                                  : reading.problems.front());
}

// Shows each problem in turn and keeps the dialog open if there was one. EirpBudgetButton takes
// the value of eirpW() without a check once accepted() is sent, so the dialog must not be accepted
// while a problem remains.
void EirpBudgetDialog::accept() {
    const QStringList found = problems();
    for (const QString& problem : found) {
        showError(this, problem);
    }
    if (found.isEmpty()) {
        QDialog::accept();
    }
}

} // namespace k52
