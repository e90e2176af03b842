// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace k52 {

// Every message box of the program goes through here: modal, caption "Error", one OK button,
// the error icon.
void showError(QWidget* parent, const QString& text);

// What showError does unless replaced: the box, with the text as plain text, since messages
// quote file names, keys and labels as they are.
void showErrorBox(QWidget* parent, const QString& text);

using ErrorPresenter = std::function<void(QWidget* parent, const QString& text)>;

// Replaces what showError does (tests record the messages instead of blocking on a modal);
// returns the presenter that was in place.
ErrorPresenter setErrorPresenter(ErrorPresenter presenter);

} // namespace k52
