#pragma once

#include <QPainter>
#include <QSizeF>

// One function per picture; each paints onto a canvas of the given size,
// already cleared, with the lettering font set on the painter.
namespace k52paint {

void paintMastLogo(QPainter& p, QSizeF size);
void paintWordmark(QPainter& p, QSizeF size);

} // namespace k52paint
