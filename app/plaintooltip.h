// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QTextDocument>

// A text for a tooltip, shown as it stands: Qt renders a tooltip that looks like markup, so a
// name read from a file ("<h1>", "&amp;", an image) is escaped into a paragraph of its own.
inline QString plainToolTip(const QString& text) {
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
