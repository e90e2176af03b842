// SPDX-License-Identifier: Apache-2.0
#include "resources/painter/indexedbitmap.h"

#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace k52paint {

namespace {

// Reduces a drawing to at most 256 colours and stores it as a run-length encoded Windows bitmap.
// writeSketch runs the whole chain: toIndexed8 picks the palette and maps the pixels,
// largestChannelError measures the loss, and only a result within the limit is encoded and
// written. The encoder builds the file in memory and compresses the pixels first, because the
// headers state their length.
constexpr int kPaletteSize = 256;
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr quint32 kBiRle8 = 1;
constexpr qint32 kPixelsPerMetre = 3780; // 96 dpi, as the painter sets on its images

// Squared, with no root, as it serves for comparing and weighting. The largest value, 3 * 255 *
// 255 = 195075, fits an int.
int distance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

int nearest(QRgb colour, const QList<QRgb>& palette) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int d = distance(colour, palette.at(i));
        // Strictly less, so of two equally near entries the lower index wins.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void putU16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

// Low byte first, as the bitmap format wants: 1078 is written as 36 04 00 00 in hexadecimal.
void putU32(QByteArray& out, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(char((value >> shift) & 0xff));
    }
}

// Absolute mode carries 3 to 255 literal indices, padded to an even count of bytes; shorter
// stretches are written as runs of one, since escape codes 0 to 2 mean end of line, end of
// bitmap and move.
void putLiteral(QByteArray& out, const uchar* pixels, int count) {
    if (count < 3) {
        for (int i = 0; i < count; ++i) {
            out.append(char(1));
            out.append(char(pixels[i]));
        }
        return;
    }
    // Five pixels become 00 05, the five indices and a 00 to pad. The count must fit one byte,
    // which encodeRow ensures by stopping at 255.
    out.append(char(0));
    out.append(char(count));
    out.append(reinterpret_cast<const char*>(pixels), count);
    if (count % 2 != 0) {
        out.append(char(0));
    }
}

// The pixel at from counts without a check, so from must lie inside the row. A run stops at 255,
// the most one count byte holds; 600 equal pixels come out as 255, 255 and 90.
int runLength(const uchar* row, int from, int width) {
    int run = 1;
    while (from + run < width && run < 255 && row[from + run] == row[from]) {
        ++run;
    }
    return run;
}

// The row 7 7 7 7 1 2 3 3 becomes 04 07 for the run, then 00 04 01 02 03 03 for the literal, then
// 00 00. The pair of threes stays in the literal, since only runs of three or more are split off.
void encodeRow(QByteArray& out, const uchar* row, int width) {
    int x = 0;
    while (x < width) {
        const int run = runLength(row, x, width);
        if (run >= 3) {
            out.append(char(run));
            out.append(char(row[x]));
            x += run;
            continue;
        }
        // Gather pixels up to the next run worth encoding.
        int end = x + run;
        // The search starts past x, so each round consumes at least one pixel and the outer loop
        // ends.
        while (end < width && end - x < 255 && runLength(row, end, width) < 3) {
            ++end;
        }
        putLiteral(out, row + x, end - x);
        x = end;
    }
    out.append(char(0));
    out.append(char(0)); // end of line
}

} // namespace

QImage toIndexed8(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The top byte is forced to opaque so that it can't split one colour into two keys;
            // the lookup when the pixels are mapped has to do the same.
            ++counts[line[x] | 0xff000000u];
        }
    }
    std::vector<std::pair<QRgb, qint64>> colours(counts.keyValueBegin(), counts.keyValueEnd());
    // Sorted, so that every build picks the same palette.
    std::sort(colours.begin(), colours.end());

    // Each entry goes to the colour whose pixels are worst served so far (count times squared
    // distance to their nearest entry): the frequent colours come first, and the blends that
    // remain are spread over the rest of the palette.
    QList<QRgb> palette;
    // The maximum marks a colour that has no palette entry to compare with yet, as all are before
    // the first choice.
    std::vector<qint64> error(colours.size(), std::numeric_limits<qint64>::max());
    while (palette.size() < kPaletteSize) {
        std::size_t worst = 0;
        qint64 worstCost = 0;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Multiplying the maximum by a count would overflow. Half of it plus the count stays
            // in range and makes the most frequent colour the first choice.
            const qint64 cost = error[i] == std::numeric_limits<qint64>::max()
                                    ? std::numeric_limits<qint64>::max() / 2 + colours[i].second
                                    : error[i] * colours[i].second;
            // On equal cost the earlier colour in sorted order is kept, which makes the choice
            // repeatable.
            if (cost > worstCost) {
                worst = i;
                worstCost = cost;
            }
        }
        // Every colour now has an exact entry, so a drawing of 40 colours gets a palette of 40. A
        // chosen colour costs zero and can't be picked twice.
        if (worstCost == 0) {
            break;
        }
        const QRgb chosen = colours[worst].first;
        palette.append(chosen);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Only the new entry can bring a colour closer, so one comparison each keeps the
            // nearest distance current.
            error[i] = std::min<qint64>(error[i], distance(colours[i].first, chosen));
        }
    }
    QHash<QRgb, uchar> indexOf;
    for (const auto& [colour, count] : colours) {
        // The nearest entry is searched once per distinct colour, not per pixel. The index fits a
        // byte because the palette stops at 256.
        indexOf.insert(colour, uchar(nearest(colour, palette)));
    }

    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    indexed.setDotsPerMeterX(picture.dotsPerMeterX());
    indexed.setDotsPerMeterY(picture.dotsPerMeterY());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            out[x] = indexOf.value(in[x] | 0xff000000u);
        }
    }
    return indexed;
}

// Both images must have the same size. Channels are judged separately: (10, 20, 30) against (14,
// 20, 21) gives 9, not a sum.
int largestChannelError(const QImage& picture, const QImage& indexed) {
    const QImage original = picture.convertToFormat(QImage::Format_RGB32);
    const QImage copy = indexed.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < original.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(original.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
        for (int x = 0; x < original.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(a[x]) - qRed(b[x])),
                                std::abs(qGreen(a[x]) - qGreen(b[x])),
                                std::abs(qBlue(a[x]) - qBlue(b[x]))});
        }
    }
    return largest;
}

QByteArray encodeRle8Bitmap(const QImage& indexed) {
    Q_ASSERT(indexed.format() == QImage::Format_Indexed8);
    const QList<QRgb> palette = indexed.colorTable();

    QByteArray pixels;
    // Rows are stored bottom up.
    for (int y = indexed.height() - 1; y >= 0; --y) {
        // The width is passed, not the bytes per line, so the padding QImage adds to its rows
        // stays out of the file.
        encodeRow(pixels, indexed.constScanLine(y), indexed.width());
    }
    pixels.append(char(0));
    pixels.append(char(1)); // end of bitmap

    // The pixels follow both headers and the palette at 4 bytes an entry: 14 + 40 + 4 * 256 = 1078
    // for a full one.
    const quint32 pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * palette.size();
    QByteArray file;
    file.reserve(pixelOffset + pixels.size());
    file.append("BM");
    putU32(file, pixelOffset + pixels.size());
    putU32(file, 0);
    putU32(file, pixelOffset);

    putU32(file, kInfoHeaderSize);
    putU32(file, quint32(indexed.width()));
    // A positive height tells readers that the rows run bottom up, matching the order encoded
    // above.
    putU32(file, quint32(indexed.height()));
    putU16(file, 1);
    putU16(file, 8);
    putU32(file, kBiRle8);
    putU32(file, quint32(pixels.size()));
    putU32(file, quint32(kPixelsPerMetre));
    putU32(file, quint32(kPixelsPerMetre));
    // Has to equal the number of entries written below, or readers would misplace the end of the
    // palette.
    putU32(file, quint32(palette.size()));
    putU32(file, 0);

    for (const QRgb colour : palette) {
        // Bitmap palettes hold blue, green, red and a zero byte, the reverse of the usual order.
        file.append(char(qBlue(colour)));
        file.append(char(qGreen(colour)));
        file.append(char(qRed(colour)));
        file.append(char(0));
    }
    file.append(pixels);
    return file;
}

bool writeRle8Bitmap(const QImage& indexed, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open or write leaves an earlier picture as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(encodeRle8Bitmap(indexed)) >= 0 &&
           file.commit();
}

bool writeSketch(const QImage& picture, const QString& path) {
    const QImage indexed = toIndexed8(picture);
    const int error = largestChannelError(picture, indexed);
    // An error of exactly the limit still passes. A refusal comes before the path is opened, so an
    // existing file there stays untouched.
    if (error > kUnseenChannelError) {
        std::fprintf(stderr,
                     "k52-paint: %s: 256 colours leave a pixel %d levels off the drawing; it has "
                     "too many colours for an indexed bitmap\n",
                     qPrintable(path), error);
        return false;
    }
    return writeRle8Bitmap(indexed, path);
}

} // namespace k52paint
