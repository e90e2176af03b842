// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window as the show-results flow sees it.

#include "calc/showresults.h"

#include <QFont>

#include <functional>
#include <string>

class QLineEdit;
class QWidget;

// What the show-results flow needs of the window: the eight number fields, the message box and
// the two result boxes.
class WindowResultsView : public k52::ResultsView {
public:
    using NumberBox = std::function<const QLineEdit*(k52::Field)>;

    WindowResultsView(QWidget* window, NumberBox numberBox, QLineEdit* generalPublic,
                      QLineEdit* occupational, const QFont& resultFont);

    k52::FieldState field(k52::Field which) const override;
    void showMessage(const std::string& text) override;
    // Both texts in one font: the result font where they fit their boxes, else smaller.
    void setResultTexts(const std::string& generalPublic, const std::string& occupational) override;

private:
    QWidget* window_;
    NumberBox numberBox_;
    QLineEdit* generalPublic_;
    QLineEdit* occupational_;
    const QFont& resultFont_;
};
