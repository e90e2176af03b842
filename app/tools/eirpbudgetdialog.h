// SPDX-License-Identifier: Apache-2.0
#pragma once

// The "EIRP from transmitter power" dialog.

#include "calc/linkbudget.h"
#include "calc/resultformat.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace k52 {

// "EIRP from transmitter power": the EIRP worked out from a transmitter's power, carriers,
// losses and gain, or from an ERP, with the formula and its values shown as they are typed.
// The entries read in the regional format the EIRP field reads, and take the keys the window's
// number fields take; OK is refused, with a message per problem in the order of the entries,
// until the whole budget reads.
class EirpBudgetDialog : public QDialog {
public:
    EirpBudgetDialog(const std::optional<EirpBudget>& budget, const RegionalSymbols& symbols,
                     QWidget* parent = nullptr);

    // What the entries say; only when problems() is empty.
    std::optional<EirpBudget> budget() const;
    std::optional<double> eirpW() const;
    // The messages OK would show, in the order of the entries.
    QStringList problems() const;

    void accept() override;

    QRadioButton* fromPower = nullptr; // "From the transmitter power"
    QRadioButton* fromErp = nullptr;   // "From an ERP"
    QLineEdit* power = nullptr;        // per carrier, in powerUnit
    QComboBox* powerUnit = nullptr;    // W, mW, dBm, dBW
    QLineEdit* carriers = nullptr;     // a whole number, 1 at first
    QLineEdit* losses = nullptr;       // dB, 0 at first
    QLineEdit* gain = nullptr;         // in gainUnit
    QComboBox* gainUnit = nullptr;     // dBi, dBd
    QLineEdit* erp = nullptr;          // W
    QLabel* formula = nullptr;         // the rule, in symbols
    QLabel* result = nullptr;          // the rule with the values and the EIRP, or the problem

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Reading {
        std::optional<EirpBudget> budget;
        std::optional<double> eirpW;
        QStringList problems;
    };
    Reading read() const;
    void update();

    RegionalSymbols symbols_;
};

} // namespace k52
