// SPDX-License-Identifier: Apache-2.0
#include "app/errormessage.h"

#include <QMessageBox>

#include <utility>

namespace k52 {

namespace {

void showMessageBox(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
}

// Handed out by reference, so that setErrorPresenter swaps the very object showError calls; built
// on first use, starting as the message box.
ErrorPresenter& presenter() {
    static ErrorPresenter current = showMessageBox;
    return current;
}

} // namespace

void showError(QWidget* parent, const QString& text) {
    presenter()(parent, text);
}

// The replacement must hold a callable: showError invokes it unchecked, and an empty std::function
// throws std::bad_function_call.
ErrorPresenter setErrorPresenter(ErrorPresenter replacement) {
    return std::exchange(presenter(), std::move(replacement));
}

} // namespace k52
