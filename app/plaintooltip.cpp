// SPDX-License-Identifier: Apache-2.0
#include "app/plaintooltip.h"

#include <QTextDocument>

namespace k52 {

// Only text Qt might read as markup is escaped, its spaces preserved.
QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

} // namespace k52
