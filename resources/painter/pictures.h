// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <array>

// One function per picture; each paints onto a canvas of the given size,
// already cleared, with the lettering font set on the painter.
namespace k52paint {

void paintMastLogo(QPainter& p, QSizeF size);
void paintWordmark(QPainter& p, QSizeF size);

// The drawing with a light rim around every mark, about a 32nd of its size wide (one pixel at
// least): the icon's dark strokes, the tower's legs above all, stay visible on a dark panel, and
// on a light one the rim melts into the background.
QImage withHalo(const QImage& drawing);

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

// An installation sketch: the file name the window reads it from, its size in pixels, shown
// at 1:1, and its drawing.
struct Sketch {
    const char* fileName;
    int width;
    int height;
    void (*paint)(QPainter&, QSizeF);
};

inline constexpr std::array<Sketch, 7> sketches{
    Sketch{"acc1.bmp", 420, 350, paintAcc1},   Sketch{"acc2.bmp", 420, 350, paintAcc2},
    Sketch{"acc3.bmp", 420, 350, paintAcc3},   Sketch{"acc4a.bmp", 420, 350, paintAcc4a},
    Sketch{"acc4b.bmp", 420, 350, paintAcc4b}, Sketch{"dir1.bmp", 444, 361, paintDir1},
    Sketch{"dir2.bmp", 444, 361, paintDir2},
};

// Antialiased lines and letters, lettered in the family at the pictures' unhinted shapes.
void setUpPainter(QPainter& p, const QString& family);

// The sketch of that file name, or none.
const Sketch* findSketch(const QString& fileName);

// The sketch drawn opaque on white at `scale` times its size, lettered in the family: the
// drawing its bitmap is made from at scale 1, and the same lines and letters at any other.
QImage renderSketch(const Sketch& sketch, const QString& family, int scale);

} // namespace k52paint
