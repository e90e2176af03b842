// SPDX-License-Identifier: Apache-2.0
// The picture control: an image stretched or zoomed into its box, or the error image.
#include "app/widgets/picturebox.h"

#include "app/window/sketchfiles.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kErrorImageSize = 48;

// A sheet with a folded corner and a red cross, for desktops whose icon theme lacks
// "image-missing".
QPixmap drawnErrorImage() {
    QPixmap pixmap(kErrorImageSize, kErrorImageSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Half-pixel coordinates centre the 1-pixel outline on whole pixels: the left edge at 8.5
    // covers just the column from 8 to 9, so it stays sharp under antialiasing.
    const qreal l = 8.5, t = 4.5, r = 39.5, b = 43.5, fold = 9.0;
    QPainterPath sheet;
    sheet.moveTo(l, t);
    sheet.lineTo(r - fold, t);
    sheet.lineTo(r, t + fold);
    sheet.lineTo(r, b);
    sheet.lineTo(l, b);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(110, 110, 110), 1.0));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawPolyline(
        QPolygonF({QPointF(r - fold, t), QPointF(r - fold, t + fold), QPointF(r, t + fold)}));
    p.setPen(QPen(QColor(200, 30, 30), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 18), QPointF(32, 34));
    p.drawLine(QPointF(32, 18), QPointF(16, 34));
    return pixmap;
}

QPixmap errorImage() {
    // Built on the first call and kept, so the theme lookup and the drawing happen once; a QPixmap
    // needs the application object to exist by then.
    static const QIcon icon =
        QIcon::fromTheme(QStringLiteral("image-missing"), QIcon(drawnErrorImage()));
    return icon.pixmap(kErrorImageSize, kErrorImageSize);
}

} // namespace

PictureBox::PictureBox(SizeMode mode, QWidget* parent) : QWidget(parent), mode_(mode) {}

void PictureBox::setImage(const QPixmap& image) {
    image_ = image;
    // Ends the error state of an earlier load(); a null image then leaves the box blank.
    showsErrorImage_ = false;
    update();
}

void PictureBox::load(const QString& fileName) {
    imageLocation_ = fileName;
    loadedFile_ = k52::locateSketch(fileName, sketchFolders_);
    QPixmap pixmap;
    // An empty path counts as a failure without trying to read it.
    showsErrorImage_ = loadedFile_.isEmpty() || !pixmap.load(loadedFile_);
    if (showsErrorImage_) {
        loadedFile_.clear();
    }
    // After a failure this pixmap is null, so the previous picture is dropped as well.
    image_ = pixmap;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (showsErrorImage_) {
        const QPixmap mark = errorImage();
        // Size in layout units, not device pixels: a 96-pixel pixmap with a ratio of 2 takes 48.
        const QSize size = mark.deviceIndependentSize().toSize();
        p.drawPixmap(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
            mark);
        return;
    }
    if (image_.isNull()) {
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (mode_ == SizeMode::StretchImage) {
        p.drawPixmap(rect(), image_);
        return;
    }
    // The largest size with the image's proportions that fits: 400 x 300 in a 200 x 200 box
    // becomes 200 x 150, drawn 25 pixels down. Small images are enlarged too.
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawPixmap(
        QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
        image_);
}
