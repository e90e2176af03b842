// SPDX-License-Identifier: Apache-2.0
#include "app/errormessage.h"

#include <QMessageBox>

#include <utility>

namespace k52 {

namespace {

// Sends each message through one replaceable function, a local static that starts as showErrorBox;
// setErrorPresenter swaps it for later showError calls.
ErrorPresenter& presenter() {
    static ErrorPresenter current = showErrorBox;
    return current;
}

} // namespace

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showError(QWidget* parent, const QString& text) {
    presenter()(parent, text);
}

ErrorPresenter setErrorPresenter(ErrorPresenter replacement) {
    // The old presenter comes back, so a caller can reinstate it later.
    return std::exchange(presenter(), std::move(replacement));
}

} // namespace k52
