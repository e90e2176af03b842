// SPDX-License-Identifier: Apache-2.0
#pragma once

// A report laid out on pages: sections kept together, running header and footer, page numbers.

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QTextDocument;

namespace k52 {

// What every page carries besides the text: a running header (left and right, left out while
// both are empty) and a running footer (left, centre, and the page number on the right).
struct RunningLines {
    QString headerLeft;
    QString headerRight;
    QString footerLeft;
    QString footerCentre;
};

// "Page 2 of 3".
QString pageNumberText(int page, int pageCount);

// Told before each page is painted which one (from 0) of how many; false stops the painting.
using PageProgress = std::function<bool(int page, int pageCount)>;

// Lays the document out on the device's pages and paints it there, each page with the running
// lines. A section, from a heading to the next one, that does not fit the rest of a page starts
// the next one, as long as it fits a page; the text after the last section stays on the page of
// that section. Returns the number of pages, or 0 when `progress` stopped it.
int paintPages(const QTextDocument& document, const RunningLines& lines, QPagedPaintDevice& device,
               const PageProgress& progress = {});

} // namespace k52
