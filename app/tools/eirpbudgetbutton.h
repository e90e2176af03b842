// SPDX-License-Identifier: Apache-2.0
#pragma once

// The button beside the installation's EIRP: opens "EIRP from transmitter power", whose OK puts
// the EIRP into the field, and keeps the budget for as long as the field gives that EIRP.

#include "calc/linkbudget.h"

#include <QToolButton>

#include <optional>

class QLineEdit;

class EirpBudgetButton : public QToolButton {
public:
    EirpBudgetButton(QLineEdit* eirpField, QWidget* parent);

    // The budget that gave `eirpW`, if the field's EIRP came from one.
    std::optional<k52::EirpBudget> budgetOf(double eirpW) const;
    // A transmitter's budget, loaded back with its EIRP; none forgets the last one.
    void setBudget(const std::optional<k52::EirpBudget>& budget, double eirpW);

private:
    void openDialog();

    QLineEdit* field_;
    std::optional<k52::EirpBudget> budget_; // the last one accepted or loaded
    double eirpW_ = 0.0;                    // what it gave
};
