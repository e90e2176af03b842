// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The sketches are line drawings on white: a palette of 256 colours and run-length encoding
// keep them a small fraction of a 24-bit bitmap while they look the same.
namespace k52paint {

// The most an anti-aliased edge may stray in one channel, of 255 levels, for the eye not to
// see it.
constexpr int kUnseenChannelError = 16;

// An 8-bit indexed copy of an opaque picture. With 256 colours or fewer it is exact; otherwise
// the palette is chosen colour by colour, each time the colour whose pixels its nearest entry
// serves worst: the drawing's own colours and the background first, then the anti-aliasing
// blends spread over the rest. Every colour takes its nearest entry.
QImage toIndexed8(const QImage& picture);

// How far, in levels of one channel, an indexed copy strays from its picture at its worst.
int largestChannelError(const QImage& picture, const QImage& indexed);

// The Windows bitmap file (BI_RLE8) of an 8-bit indexed image.
QByteArray encodeRle8Bitmap(const QImage& indexed);

bool writeRle8Bitmap(const QImage& indexed, const QString& path);

// Writes a sketch as an RLE8 bitmap, or says on standard error why not: also when its indexed
// copy would stray more than kUnseenChannelError from the drawing anywhere.
bool writeSketch(const QImage& picture, const QString& path);

} // namespace k52paint
