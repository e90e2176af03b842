// SPDX-License-Identifier: Apache-2.0
// The window's embedded resources, looked up by name.
#include "app/window/windowresources.h"

#include "resources/painter/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdlib>

namespace k52 {

QString windowString(const QString& name) {
    QFile file(QStringLiteral(":/k52/strings/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

namespace {

// Every embedded image is a PNG. Told so and not to look further, the reader decodes it at
// once; otherwise it first loads every installed image plugin to ask whether one reads it.
QPixmap embeddedPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

// A high-density screen gets the image drawn at twice the size where one is embedded
// ("pictureBox3@2x.Image"); the "@2x" of its name gives it its device pixel ratio.
QPixmap windowImage(const QString& name) {
    const QString path = QStringLiteral(":/k52/images/") + name;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (qApp->devicePixelRatio() > 1.0 && dot >= 0) {
        const QPixmap sharp = embeddedPng(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
        if (!sharp.isNull()) {
            return sharp;
        }
    }
    return embeddedPng(path);
}

// Small sizes only: every one is decoded before the window first shows, and larger views
// take the installed icon of the desktop entry.
QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        icon.addPixmap(embeddedPng(QStringLiteral(":/k52/images/appicon-%1.png").arg(size)));
    }
    return icon;
}

namespace {

// The bitmaps differ from their drawing by at most this in any channel (k52-paint refuses more);
// a file that differs further is another picture.
constexpr int kPaletteTolerance = 16;

bool sameDrawing(const QImage& shown, const QImage& own) {
    if (shown.size() != own.size()) {
        return false;
    }
    const QImage rgb = shown.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(own.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (std::abs(qRed(a[x]) - qRed(b[x])) > kPaletteTolerance ||
                std::abs(qGreen(a[x]) - qGreen(b[x])) > kPaletteTolerance ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > kPaletteTolerance) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

QImage sketchForPrint(const QString& fileName, const QImage& shown, int scale) {
    const k52paint::Sketch* sketch = k52paint::findSketch(QFileInfo(fileName).fileName());
    if (sketch == nullptr || shown.isNull()) {
        return shown;
    }
    const QString family = QStringLiteral("Liberation Sans");
    if (!sameDrawing(shown, k52paint::renderSketch(*sketch, family, 1))) {
        return shown;
    }
    return k52paint::renderSketch(*sketch, family, scale);
}

} // namespace k52
