// SPDX-License-Identifier: Apache-2.0
// A report laid out on pages: sections kept together, running header and footer.
#include "app/report/reportpages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace k52 {

namespace {

constexpr qreal kRunningPoints = 7.5;
// Between a running line and the text, in line heights of the running font.
constexpr qreal kRunningGap = 1.0;
// Device pixels by which a measure may be off without moving a section.
constexpr qreal kSlack = 0.5;

struct Bands {
    QRectF header; // empty without a header
    QRectF body;
    QRectF footer;
};

Bands bandsOf(const QRectF& paintRect, const QFontMetricsF& metrics, bool header) {
    const qreal line = metrics.height();
    const qreal band = line * (1.0 + kRunningGap);
    Bands bands;
    qreal top = paintRect.top();
    if (header) {
        bands.header = QRectF(paintRect.left(), top, paintRect.width(), line);
        top += band;
    }
    bands.footer = QRectF(paintRect.left(), paintRect.bottom() - line, paintRect.width(), line);
    bands.body = QRectF(paintRect.left(), top, paintRect.width(), paintRect.bottom() - band - top);
    return bands;
}

bool isHeading(const QTextBlock& block) {
    return block.isValid() && block.blockFormat().headingLevel() > 0 && block.textList() == nullptr;
}

// The blocks that open a section: the first, and each heading. A heading right after another
// (a part's title before its first section) opens no section of its own, so that the title is
// never left alone at the foot of a page.
std::vector<QTextBlock> sectionStarts(const QTextDocument& document) {
    std::vector<QTextBlock> starts = {document.begin()};
    for (QTextBlock block = document.begin().next(); block.isValid(); block = block.next()) {
        if (isHeading(block) && !isHeading(block.previous())) {
            starts.push_back(block);
        }
    }
    return starts;
}

// The foot of the text of a table: of its last row's cells, without the table's own padding.
qreal bottomOfTable(const QTextTable& table, const QAbstractTextDocumentLayout& layout) {
    qreal bottom = 0;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(table.rows() - 1, column);
        bottom = qMax(bottom, layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom());
    }
    return bottom;
}

// The foot of the lowest line: of the last table or the last block with text at the top level,
// whichever comes later, and of what follows it (finding each block in the layout takes long).
qreal bottomOfText(const QTextDocument& document) {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    qreal bottom = 0;
    auto item = document.rootFrame()->end();
    while (item != document.rootFrame()->begin()) {
        --item;
        QTextFrame* frame = item.currentFrame();
        const auto* table = qobject_cast<const QTextTable*>(frame);
        const QTextBlock block = item.currentBlock();
        bottom = qMax(bottom, table != nullptr   ? bottomOfTable(*table, *layout)
                              : frame != nullptr ? layout->frameBoundingRect(frame).bottom()
                                                 : layout->blockBoundingRect(block).bottom());
        if (frame != nullptr || block.length() > 1) {
            break;
        }
    }
    return bottom;
}

// The bottom of the first line after the headings that open a section at `start`.
qreal firstLineBottom(const QTextDocument& document, QTextBlock start) {
    QTextBlock block = start;
    while (isHeading(block) && block.next().isValid()) {
        block = block.next();
    }
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    return layout != nullptr && layout->lineCount() > 0
               ? rect.top() + layout->lineAt(0).rect().bottom() - layout->boundingRect().top()
               : rect.bottom();
}

void setBreakBefore(const QTextBlock& block, bool breaks) {
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(breaks ? QTextFormat::PageBreak_AlwaysBefore
                                     : QTextFormat::PageBreak_Auto);
    QTextCursor(block).setBlockFormat(format);
}

// Whether the section from `top` to `bottom` (in the paged layout) is cut by a page boundary
// although it would fit a page of its own, and does not start one.
bool cutButFits(qreal top, qreal bottom, qreal pageHeight) {
    const int firstPage = int(top / pageHeight);
    const bool cut = bottom > (firstPage + 1) * pageHeight + kSlack;
    return cut && bottom - top <= pageHeight && top > firstPage * pageHeight + kSlack;
}

// Whether what needs `needed` of a page, `onPage` below the top of one, starts the next.
bool startsNextPage(qreal onPage, qreal needed, qreal pageHeight) {
    return onPage > kSlack && onPage + needed > pageHeight + kSlack;
}

// One piece of the report laid out in place for the device at the width of the pages' text, as
// one endless page, and its sections measured there once. A piece whose sections all fit a page
// is drawn from that layout, section by section; one with a longer section is laid out again
// on pages (layOutOnPages).
class Piece {
public:
    Piece(std::unique_ptr<QTextDocument> document, QPaintDevice& device, const QSizeF& page)
        : document_(std::move(document)), scale_(device.logicalDpiY() / 96.0), page_(page) {
        // Laid out once: with a null page size, the layout does nothing until it has one.
        document_->setPageSize(QSizeF(0, 0));
        document_->setDocumentMargin(0);
        document_->documentLayout()->setPaintDevice(&device);
        document_->setTextWidth(page.width());
        starts_ = sectionStarts(*document_);
        const QAbstractTextDocumentLayout* layout = document_->documentLayout();
        for (const QTextBlock& start : starts_) {
            tops_.push_back(layout->blockBoundingRect(start).top());
            // Where a section moved to a new page starts: below its heading's top margin.
            topMargins_.push_back(start.blockFormat().topMargin() * scale_);
        }
        tops_.push_back(bottomOfText(*document_));
        for (std::size_t i = 0; i < size(); ++i) {
            rooms_.push_back(
                height(i) <= page.height()
                    ? height(i)
                    : std::min(height(i), firstLineBottom(*document_, starts_[i]) - tops_[i]));
        }
        drawnBottom_ = std::max(tops_.back(), layout->documentSize().height());
        bottomMargin_ = document_->lastBlock().blockFormat().bottomMargin() * scale_;
    }

    std::size_t size() const { return starts_.size(); }
    qreal top(std::size_t i) const { return tops_[i]; }
    qreal height(std::size_t i) const { return tops_[i + 1] - tops_[i]; }
    qreal topMargin(std::size_t i) const { return topMargins_[i]; }
    qreal bottomMargin() const { return bottomMargin_; }
    // The foot of what section i draws in the endless layout: the next one's top, or the end.
    qreal drawnBottom(std::size_t i) const { return i + 1 < size() ? tops_[i + 1] : drawnBottom_; }

    // What section i needs of the rest of a page to start there: all of it, or of a section
    // longer than a page, its heading and the first line after it.
    qreal roomNeeded(std::size_t i) const { return rooms_[i]; }
    bool fitsPages() const {
        for (std::size_t i = 0; i < size(); ++i) {
            if (height(i) > page_.height()) {
                return false;
            }
        }
        return true;
    }

    // Lays the piece out on pages of the height, its first section `firstTop` below the top of
    // the first page, each later section that does not fit the rest of its page but fits a page
    // starting the next one. The breaks follow from the sections' heights; where a section
    // crosses a page boundary, the lines and rows moved past it add space that the heights do
    // not show: the first section that is still cut is moved, the rest planned again from
    // there, and the piece laid out again from the start (the layout after a change is not
    // always redone where the change moves the text that follows). Returns the pages it covers.
    int layOutOnPages(qreal firstTop) {
        breaks_.assign(size(), false);
        document_->setPageSize(QSizeF(0, 0));
        if (firstTop > 0) {
            addSpacer(firstTop - topMargins_.front());
        }
        planFrom(0, firstTop);
        apply();
        for (std::size_t cut = firstCut(0); cut < size(); cut = firstCut(cut + 1)) {
            moveToNextPage(cut);
            apply();
        }
        pagedBottom_ = bottomOfText(*document_);
        return std::max(1, int(std::ceil(pagedBottom_ / page_.height() - 1e-9)));
    }
    // Laid out on pages: the bottom of the text, and of the space above the first section.
    qreal pagedBottom() const { return pagedBottom_; }
    qreal spacerBottom() const { return spacer_; }

    // Draws the piece's layout from `top` to `bottom` where the painter puts it. The layout
    // draws a block that touches the clip, clipped but with its text: a block starting at
    // `bottom` is left to the slice below, so that a reader finds its text only once.
    void draw(QPainter& painter, qreal top, qreal bottom) const {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, page_.width(), bottom - top - kSlack);
        painter.setClipRect(context.clip);
        context.palette.setColor(QPalette::Text, Qt::black);
        document_->documentLayout()->draw(&painter, context);
    }

private:
    // An empty first line of the height, so that on the pages the piece starts below what came
    // before it; Qt drops the top margin of a document's first block, not of the second.
    void addSpacer(qreal height) {
        QTextCursor cursor(document_->begin());
        cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
        QTextBlockFormat spacer;
        spacer.setLineHeight(height / scale_, QTextBlockFormat::FixedHeight);
        QTextCursor(document_->begin()).setBlockFormat(spacer);
        // The inserted block took over the first block's place.
        starts_.front() = document_->begin().next();
        spacer_ = height;
    }

    // From section `from` on, which starts `onPage` below the top of its page, each section
    // that does not have the room it needs on the rest of its page starts the next one.
    void planFrom(std::size_t from, qreal onPage) {
        for (std::size_t i = from; i < size(); ++i) {
            breaks_[i] = startsNextPage(onPage, rooms_[i], page_.height());
            if (breaks_[i]) {
                onPage = topMargins_[i];
            }
            onPage = std::fmod(onPage + height(i), page_.height());
        }
    }
    void moveToNextPage(std::size_t i) {
        breaks_[i] = true;
        planFrom(i + 1, std::fmod(topMargins_[i] + height(i), page_.height()));
    }

    // Set while the document has no page size, which lays nothing out.
    void apply() {
        document_->setPageSize(QSizeF(0, 0));
        for (std::size_t i = 0; i < size(); ++i) {
            const bool breaks =
                starts_[i].blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (breaks != breaks_[i]) {
                setBreakBefore(starts_[i], breaks_[i]);
            }
        }
        document_->setPageSize(page_);
    }

    // The first section from `from` on that the paged layout still cuts, or size().
    std::size_t firstCut(std::size_t from) const {
        const QAbstractTextDocumentLayout* layout = document_->documentLayout();
        for (std::size_t i = from; i < size(); ++i) {
            // With its height as measured: the next section may start a later page.
            const qreal top = layout->blockBoundingRect(starts_[i]).top();
            if (cutButFits(top, top + height(i), page_.height())) {
                return i;
            }
        }
        return size();
    }

    std::unique_ptr<QTextDocument> document_;
    qreal scale_;
    QSizeF page_; // of the text
    std::vector<QTextBlock> starts_;
    std::vector<qreal> tops_; // and the bottom of the text
    std::vector<qreal> topMargins_;
    std::vector<qreal> rooms_;
    qreal drawnBottom_ = 0;
    qreal bottomMargin_ = 0;
    // On pages only:
    std::vector<bool> breaks_;
    qreal spacer_ = 0;
    qreal pagedBottom_ = 0;
};

// A part of a piece's layout, from `top` to `bottom`, drawn `y` below the top of a page's text.
struct Slice {
    std::size_t piece;
    int page;
    qreal y;
    qreal top;
    qreal bottom;
};

// Where the pieces go on the pages, one below the other.
class PageFlow {
public:
    explicit PageFlow(qreal pageHeight) : pageHeight_(pageHeight) {}

    void place(Piece& piece, std::size_t index) {
        // Below the text placed, the margins between them collapsing as within one document.
        qreal y = started_ ? bottom_ + std::max(bottomMargin_, piece.topMargin(0)) : 0;
        started_ = true;
        if (piece.fitsPages()) {
            for (std::size_t i = 0; i < piece.size(); ++i) {
                y = startSection(piece, i, i == 0 ? y : y + piece.height(i - 1));
                add({index, page_, y, piece.top(i), piece.drawnBottom(i)});
            }
            bottom_ = y + piece.height(piece.size() - 1);
        } else {
            y = startSection(piece, 0, y);
            const int pages = piece.layOutOnPages(y);
            for (int k = 0; k < pages; ++k) {
                const qreal top = k == 0 ? piece.spacerBottom() : k * pageHeight_;
                slices_.push_back(
                    {index, page_ + k, top - k * pageHeight_, top, (k + 1) * pageHeight_});
            }
            page_ += pages - 1;
            bottom_ = piece.pagedBottom() - (pages - 1) * pageHeight_;
        }
        bottomMargin_ = piece.bottomMargin();
    }

    int pageCount() const { return page_ + 1; }
    const std::vector<Slice>& slices() const { return slices_; }

private:
    // A section that follows the one before it on the same page is drawn with it.
    void add(const Slice& slice) {
        Slice* last = slices_.empty() ? nullptr : &slices_.back();
        if (last != nullptr && last->piece == slice.piece && last->page == slice.page &&
            last->bottom == slice.top &&
            qAbs(slice.y - last->y - (slice.top - last->top)) < kSlack) {
            last->bottom = slice.bottom;
        } else {
            slices_.push_back(slice);
        }
    }

    // Where section i starts that would start `y` below the top of the current page: there, or
    // on the next page.
    qreal startSection(const Piece& piece, std::size_t i, qreal y) {
        if (!startsNextPage(y, piece.roomNeeded(i), pageHeight_)) {
            return y;
        }
        ++page_;
        return piece.topMargin(i);
    }

    qreal pageHeight_;
    int page_ = 0;
    qreal bottom_ = 0; // of the text on the current page
    qreal bottomMargin_ = 0;
    bool started_ = false;
    std::vector<Slice> slices_;
};

// A hairline between the text and a running line.
void paintRule(QPainter& painter, qreal y, const QRectF& band) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    painter.restore();
}

void paintRunningLine(QPainter& painter, const QRectF& band, const QString& left,
                      const QString& centre, const QString& right) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal third = band.width() / 3.0;
    const auto draw = [&](const QString& text, const QRectF& area, Qt::Alignment alignment) {
        painter.drawText(area, alignment | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, area.width()));
    };
    if (centre.isEmpty()) {
        draw(left, QRectF(band.left(), band.top(), band.width() - third, band.height()),
             Qt::AlignLeft);
    } else {
        draw(left, QRectF(band.left(), band.top(), third, band.height()), Qt::AlignLeft);
        draw(centre, QRectF(band.left() + third, band.top(), third, band.height()),
             Qt::AlignHCenter);
    }
    draw(right, QRectF(band.right() - third, band.top(), third, band.height()), Qt::AlignRight);
}

// The pages of the whole report, until the pieces are laid out, as those so far let guess:
// a page a piece before the first.
int estimatedPages(int laidOut, int pieces, int pagesSoFar) {
    return laidOut == 0 ? pieces : int(qint64(pagesSoFar) * pieces / laidOut);
}

} // namespace

int paintPages(ReportPieces pieces, const RunningLines& lines, QPagedPaintDevice& device,
               const PageProgress& progress) {
    QPainter painter(&device);
    // Images as they are, never as JPEG: the sketches' thin lines and small letters blur.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    QFont running = pieces.front()->defaultFont();
    running.setPointSizeF(kRunningPoints);
    painter.setFont(running);
    const QFontMetricsF metrics(running, &device);
    const int resolution = device.logicalDpiY();
    const QRectF paintRect = device.pageLayout().paintRectPixels(resolution);
    const bool header = !lines.headerLeft.isEmpty() || !lines.headerRight.isEmpty();
    const Bands bands = bandsOf(QRectF(QPointF(0, 0), paintRect.size()), metrics, header);

    // Laid out for the device, so that fonts, images and lengths take its resolution.
    const int count = int(pieces.size());
    std::vector<Piece> laidOut;
    laidOut.reserve(pieces.size());
    PageFlow flow(bands.body.height());
    for (int i = 0; i < count; ++i) {
        const int pages = i == 0 ? 0 : flow.pageCount();
        if (progress && !progress(i, count + estimatedPages(i, count, pages))) {
            return 0;
        }
        laidOut.emplace_back(std::move(pieces[std::size_t(i)]), device, bands.body.size());
        flow.place(laidOut.back(), std::size_t(i));
    }

    const int pageCount = flow.pageCount();
    const std::vector<Slice>& slices = flow.slices();
    std::size_t next = 0;
    for (int page = 0; page < pageCount; ++page) {
        if (progress && !progress(count + page, count + pageCount)) {
            return 0;
        }
        if (page > 0) {
            device.newPage();
        }
        for (; next < slices.size() && slices[next].page == page; ++next) {
            const Slice& slice = slices[next];
            painter.save();
            painter.translate(bands.body.left(), bands.body.top() + slice.y - slice.top);
            laidOut[slice.piece].draw(painter, slice.top, slice.bottom);
            painter.restore();
        }
        painter.setPen(Qt::black);
        const qreal halfGap = metrics.height() * kRunningGap / 2.0;
        if (header) {
            paintRunningLine(painter, bands.header, lines.headerLeft, QString(), lines.headerRight);
            paintRule(painter, bands.header.bottom() + halfGap, bands.header);
        }
        paintRule(painter, bands.footer.top() - halfGap, bands.footer);
        paintRunningLine(painter, bands.footer, lines.footerLeft, lines.footerCentre,
                         pageNumberText(page + 1, pageCount));
    }
    return pageCount;
}

QString pageNumberText(int page, int pageCount) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pageCount);
}

int paintPages(const QTextDocument& document, const RunningLines& lines, QPagedPaintDevice& device,
               const PageProgress& progress) {
    ReportPieces pieces;
    pieces.emplace_back(document.clone());
    return paintPages(std::move(pieces), lines, device, progress);
}

} // namespace k52
