// SPDX-License-Identifier: Apache-2.0
// The button beside the installation's EIRP that opens "EIRP from transmitter power".
#include "app/tools/eirpbudgetbutton.h"

#include "app/tools/eirpbudgetdialog.h"
#include "app/window/localesymbols.h"
#include "calc/pressrecord.h"

#include <QLineEdit>
#include <QLocale>

EirpBudgetButton::EirpBudgetButton(QLineEdit* eirpField, QWidget* parent)
    : QToolButton(parent), field_(eirpField) {
    setText(QStringLiteral("\u2026"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("EIRP from transmitter power"));
    setAccessibleDescription(
        QStringLiteral("Works out the EIRP of the installation from the transmitter power, "
                       "carriers, losses and antenna gain, or from an ERP"));
    setToolTip(QStringLiteral("EIRP from transmitter power\u2026"));
    connect(this, &QToolButton::clicked, this, &EirpBudgetButton::openDialog);
}

std::optional<k52::EirpBudget> EirpBudgetButton::budgetOf(double eirpW) const {
    return budget_ && eirpW == eirpW_ ? budget_ : std::nullopt;
}

void EirpBudgetButton::setBudget(const std::optional<k52::EirpBudget>& budget, double eirpW) {
    budget_ = budget;
    eirpW_ = eirpW;
}

// Window-modal without a nested event loop; the EIRP goes into the field only on OK, which the
// dialog refuses until the whole budget reads.
void EirpBudgetButton::openDialog() {
    const k52::RegionalSymbols symbols = localeSymbols(QLocale());
    auto* dialog = new k52::EirpBudgetDialog(budget_, symbols, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, symbols] {
        const double eirp = *dialog->eirpW();
        setBudget(dialog->budget(), eirp);
        field_->setText(QString::fromStdString(k52::formatExactValue(eirp, symbols)));
        field_->setCursorPosition(0); // the leading digits in sight
    });
    dialog->open();
}
