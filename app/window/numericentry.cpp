// SPDX-License-Identifier: Apache-2.0
// The keys a numeric field takes, and the characters a key press types.
#include "app/window/numericentry.h"

#include <QKeyEvent>

#include <algorithm>

namespace k52 {
namespace {

// Keys that edit rather than type: Delete, the arrows, Home, End, Insert and the like. X11
// still attaches a control character to some of them (U+007F to Delete).
bool isEditingKey(int key) {
    return key > Qt::Key_Escape && key < Qt::Key_unknown && key != Qt::Key_Backspace;
}

bool hasPrintable(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

void filterNumberKey(KeyPressEventArgs& e, bool minusAllowed) {
    const char16_t c = e.keyChar;
    const bool accepted = (c >= u'0' && c <= u'9') || c == u'\b' || c == u',' || c == u'.' ||
                          (minusAllowed && c == u'-');
    e.handled = !accepted;
}

QString typedCharacters(const QKeyEvent& event) {
    const int key = event.key();
    // Tab and Shift+Tab move the focus before any character reaches a field.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        return {};
    }
    // Some platforms report Ctrl+letter with the plain letter as its text; what it types is
    // the control character.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z) {
        return QString(QChar(char16_t(key - Qt::Key_A + 1)));
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        return QStringLiteral("\r");
    }
    if (isEditingKey(key) && !hasPrintable(event.text())) {
        return {};
    }
    return event.text();
}

} // namespace k52
