// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace k52 {

// The window's embedded resources, by their names ("acc1.Text", "pictureBox3.Image", ...).
// A name that is not embedded gives an empty string or a null pixmap. Images come at the
// screen's density where a sharper variant is embedded.
QString windowString(const QString& name);
QPixmap windowImage(const QString& name);

// The program's icon, as window managers and task bars show it, at the sizes they show.
QIcon applicationIcon();

} // namespace k52
