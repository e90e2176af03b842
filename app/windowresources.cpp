// SPDX-License-Identifier: Apache-2.0
#include "app/windowresources.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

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

} // namespace k52
