// SPDX-License-Identifier: Apache-2.0
#pragma once

// Tooltips that show their text as it is, never as markup.

#include <QString>

namespace k52 {

// A tooltip that shows the text as it is. Qt renders a tooltip that looks like markup as rich
// text (an image tag in a label would load the file it names), so such a text goes escaped
// into a paragraph of its own.
QString plainToolTip(const QString& text);

} // namespace k52
