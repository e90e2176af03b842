// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QPainter>
#include <QSizeF>

// One function per picture; each paints onto a canvas of the given size,
// already cleared, with the lettering font set on the painter.
namespace k52paint {

void paintMastLogo(QPainter& p, QSizeF size);
void paintWordmark(QPainter& p, QSizeF size);

// Accessibility categories 1 to 4 (category 4 in its circular and its
// rectangular exclusion-area form).
void paintAcc1(QPainter& p, QSizeF size);
void paintAcc2(QPainter& p, QSizeF size);
void paintAcc3(QPainter& p, QSizeF size);
void paintAcc4a(QPainter& p, QSizeF size);
void paintAcc4b(QPainter& p, QSizeF size);

// Directivity: the half-wave dipole's pattern, and a directional antenna's (broad coverage and
// high gain alike).
void paintDir1(QPainter& p, QSizeF size);
void paintDir2(QPainter& p, QSizeF size);

} // namespace k52paint
