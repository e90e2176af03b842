// SPDX-License-Identifier: Apache-2.0
#pragma once

// A report laid out on pages: sections kept together, running header and footer, page numbers.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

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

// A report's text in pieces that follow one another on the pages as one document would, each a
// document of the report's style sheet and font, laid out on its own: a large report lays out
// in steps, and in time linear in its length. Each piece starts a section of its own, so that
// text without a heading belongs in the piece before it.
using ReportPieces = std::vector<std::unique_ptr<QTextDocument>>;

// Told before each step which one (from 0) of how many: first the layout of each piece, then the
// painting of each page. Until the pieces are laid out, the count of pages is estimated from
// those laid out so far. False stops the report.
using PageProgress = std::function<bool(int step, int steps)>;

// Lays the pieces out on the device's pages, one below the other, and paints them there, each
// page with the running lines. A section, from a heading to the next one or the end of its
// piece, that does not fit the rest of a page starts the next one, as long as it fits a page; a
// longer one starts where it is when the rest of the page holds its heading and the first line
// after it, and runs on over the pages. A heading right after another opens no section of its
// own. Returns the number of pages, or 0 when `progress` stopped it. The pieces are laid out in
// place, which changes them: they are used up. A single document is one piece, laid out in a
// copy.
int paintPages(ReportPieces pieces, const RunningLines& lines, QPagedPaintDevice& device,
               const PageProgress& progress = {});
int paintPages(const QTextDocument& document, const RunningLines& lines, QPagedPaintDevice& device,
               const PageProgress& progress = {});

} // namespace k52
