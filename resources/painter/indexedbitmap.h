// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The sketches are line drawings on white: a palette of 256 colours and run-length encoding
// keep them a small fraction of a 24-bit bitmap while they look the same.
namespace k52paint {

// An 8-bit indexed copy of an opaque picture. With 256 colours or fewer it is exact; otherwise
// the most frequent colours form the palette (the drawing's own colours and the background)
// and every other colour, an anti-aliasing blend, takes its nearest entry.
QImage toIndexed8(const QImage& picture);

// The Windows bitmap file (BI_RLE8) of an 8-bit indexed image.
QByteArray encodeRle8Bitmap(const QImage& indexed);

bool writeRle8Bitmap(const QImage& indexed, const QString& path);

} // namespace k52paint
