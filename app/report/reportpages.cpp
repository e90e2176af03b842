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

#include <cmath>
#include <memory>
#include <vector>

namespace k52 {

namespace {

constexpr qreal kRunningPoints = 7.5;
// Between a running line and the text, in line heights of the running font.
constexpr qreal kRunningGap = 1.0;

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
    return block.blockFormat().headingLevel() > 0 && block.textList() == nullptr;
}

// The top-level blocks that open a section: the headings. A heading right after another (a
// part's title before its first section) opens no section of its own, so that the title is
// never left alone at the foot of a page.
std::vector<QTextBlock> sectionStarts(const QTextDocument& document) {
    std::vector<QTextBlock> starts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (isHeading(block) && !(block.previous().isValid() && isHeading(block.previous()))) {
            starts.push_back(block);
        }
    }
    return starts;
}

qreal bottomOfText(const QTextDocument& document) {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    qreal bottom = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bottom = qMax(bottom, layout->blockBoundingRect(block).bottom());
    }
    return bottom;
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
    const bool cut = bottom > (firstPage + 1) * pageHeight + 0.5;
    return cut && bottom - top <= pageHeight && top > firstPage * pageHeight + 0.5;
}

// The sections of a document, measured once as one endless page, and where the page breaks go.
class SectionPlan {
public:
    SectionPlan(QTextDocument& document, qreal pageHeight)
        : document_(document), starts_(sectionStarts(document)), pageHeight_(pageHeight),
          breaks_(starts_.size(), false) {
        const QAbstractTextDocumentLayout* layout = document.documentLayout();
        const qreal scale =
            layout->paintDevice() != nullptr ? layout->paintDevice()->logicalDpiY() / 96.0 : 1.0;
        for (const QTextBlock& start : starts_) {
            tops_.push_back(layout->blockBoundingRect(start).top());
            // A section moved to a new page starts below its heading's top margin.
            pageTopOffsets_.push_back(start.blockFormat().topMargin() * scale);
        }
        tops_.push_back(bottomOfText(document));
    }

    std::size_t size() const { return starts_.size(); }
    qreal firstTop() const { return tops_.front(); }
    qreal height(std::size_t i) const { return tops_[i + 1] - tops_[i]; }

    // From section `from` on, which starts `onPage` below the top of its page, each section
    // that does not fit the rest of its page but fits a page starts the next one.
    void planFrom(std::size_t from, qreal onPage) {
        for (std::size_t i = from; i < starts_.size(); ++i) {
            breaks_[i] =
                onPage > 0.5 && onPage + height(i) > pageHeight_ + 0.5 && height(i) <= pageHeight_;
            if (breaks_[i]) {
                onPage = pageTopOffsets_[i];
            }
            onPage = std::fmod(onPage + height(i), pageHeight_);
        }
    }
    void moveToNextPage(std::size_t i) {
        breaks_[i] = true;
        planFrom(i + 1, std::fmod(pageTopOffsets_[i] + height(i), pageHeight_));
    }

    // Set while the document has no page size, which lays nothing out.
    void apply(const QSizeF& pageSize) {
        document_.setPageSize(QSizeF());
        for (std::size_t i = 0; i < starts_.size(); ++i) {
            const bool breaks =
                starts_[i].blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (breaks != breaks_[i]) {
                setBreakBefore(starts_[i], breaks_[i]);
            }
        }
        document_.setPageSize(pageSize);
    }

    // The first section from `from` on that the paged layout still cuts, or size().
    std::size_t firstCut(std::size_t from) const {
        const QAbstractTextDocumentLayout* layout = document_.documentLayout();
        for (std::size_t i = from; i < starts_.size(); ++i) {
            // With its height as measured: the next section may start a later page.
            const qreal top = layout->blockBoundingRect(starts_[i]).top();
            if (cutButFits(top, top + height(i), pageHeight_)) {
                return i;
            }
        }
        return starts_.size();
    }

private:
    QTextDocument& document_;
    std::vector<QTextBlock> starts_;
    qreal pageHeight_;
    std::vector<qreal> tops_; // and the bottom of the text
    std::vector<qreal> pageTopOffsets_;
    std::vector<bool> breaks_;
};

// Moves each section that a page boundary cuts, and that fits a page, to the next page. The
// breaks follow from the sections' heights, measured once; the document is then laid out for
// its pages. Where a section crosses a page boundary, the lines and rows moved past it add
// space that the heights do not show: the first section that is still cut is moved, the rest
// planned again from there, and the document laid out again from the start (the layout after a
// change is not always redone where the change moves the text that follows).
void keepSectionsTogether(QTextDocument& document, qreal pageHeight) {
    const QSizeF pageSize = document.pageSize();
    document.setTextWidth(pageSize.width());
    SectionPlan plan(document, pageHeight);
    if (plan.size() == 0) {
        document.setPageSize(pageSize);
        return;
    }
    plan.planFrom(0, std::fmod(plan.firstTop(), pageHeight));
    plan.apply(pageSize);
    for (std::size_t cut = plan.firstCut(0); cut < plan.size(); cut = plan.firstCut(cut + 1)) {
        plan.moveToNextPage(cut);
        plan.apply(pageSize);
    }
}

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

} // namespace

QString pageNumberText(int page, int pageCount) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pageCount);
}

int paintPages(const QTextDocument& document, const RunningLines& lines, QPagedPaintDevice& device,
               const PageProgress& progress) {
    QPainter painter(&device);
    // Images as they are, never as JPEG: the sketches' thin lines and small letters blur.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    QFont running = document.defaultFont();
    running.setPointSizeF(kRunningPoints);
    painter.setFont(running);
    const QFontMetricsF metrics(running, &device);
    const int resolution = device.logicalDpiY();
    const QRectF paintRect = device.pageLayout().paintRectPixels(resolution);
    const bool header = !lines.headerLeft.isEmpty() || !lines.headerRight.isEmpty();
    const Bands bands = bandsOf(QRectF(QPointF(0, 0), paintRect.size()), metrics, header);

    // Laid out for the device, so that fonts, images and lengths take its resolution.
    const std::unique_ptr<QTextDocument> paged(document.clone());
    paged->documentLayout()->setPaintDevice(&device);
    paged->setDocumentMargin(0);
    paged->setPageSize(bands.body.size());
    keepSectionsTogether(*paged, bands.body.height());
    const int pageCount = paged->pageCount();

    for (int page = 0; page < pageCount; ++page) {
        if (progress && !progress(page, pageCount)) {
            return 0;
        }
        if (page > 0) {
            device.newPage();
        }
        painter.save();
        painter.translate(bands.body.left(), bands.body.top() - page * bands.body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip =
            QRectF(0, page * bands.body.height(), bands.body.width(), bands.body.height());
        painter.setClipRect(context.clip);
        context.palette.setColor(QPalette::Text, Qt::black);
        paged->documentLayout()->draw(&painter, context);
        painter.restore();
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

} // namespace k52
