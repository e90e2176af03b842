// SPDX-License-Identifier: Apache-2.0
// Tooltips that show their text as it is, never as markup.
#include "app/widgets/plaintooltip.h"

#include <QTextDocument>

namespace k52 {

QString plainToolTip(const QString& text) {
    // On one line, as a plain tooltip shows it.
    return Qt::mightBeRichText(text)
               ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped())
               : text;
}

} // namespace k52
