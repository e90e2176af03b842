// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window's embedded resources: texts and images by their names.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace k52 {

// The window's embedded resources, by their names ("acc1.Text", "pictureBox3.Image", ...).
// A name that is not embedded gives an empty string or a null pixmap. Images come at the
// screen's density where a sharper variant is embedded.
QString windowString(const QString& name);
QPixmap windowImage(const QString& name);

// A sketch a page showed, as a report prints it: where the image is the program's own drawing
// of that file name (within what the bitmap's palette changes), the same drawing at `scale`
// times its size, sharp at print resolution; any other image (a file of the user's, a
// placeholder) as it is.
QImage sketchForPrint(const QString& fileName, const QImage& shown, int scale);

// The program's icon, as window managers and task bars show it, at the sizes they show.
QIcon applicationIcon();

} // namespace k52
