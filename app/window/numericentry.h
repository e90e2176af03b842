// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the window's number fields take from the keyboard.

#include <QString>

class QKeyEvent;

namespace k52 {

// One typed character as the key-press handlers of the numeric fields receive it; a handler
// sets handled to discard the character.
struct KeyPressEventArgs {
    char16_t keyChar;
    bool handled = false;
};

// The one rule of all eight numeric fields: digits, backspace, "," and "." pass, and "-" too
// where minusAllowed (the side-lobe field). The character alone decides; whether the text is
// a number is found out only when it is read.
void filterNumberKey(KeyPressEventArgs& e, bool minusAllowed);

// The characters a key event types, in the sense of the platform's key-press event: Ctrl with
// a letter types its control character (Ctrl+C is 3, Ctrl+V 22), Enter types a carriage
// return, Backspace and Escape their control characters, and the editing keys (Delete, the
// arrows, Home, End; Tab's focus move) give an empty string, whatever control character the
// platform attaches to them, so that they keep their effect.
QString typedCharacters(const QKeyEvent& event);

} // namespace k52
