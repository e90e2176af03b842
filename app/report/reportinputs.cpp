// SPDX-License-Identifier: Apache-2.0
// The inputs a report carries: the site document attached to its PDF and named by its SHA-256.
#include "app/report/reportinputs.h"

#include "app/report/pdfattachment.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace k52 {

namespace {

// Code points, "U+002E U+00A0": what a PDF's text extraction keeps whatever the glyphs.
QString codePoints(const std::string& text) {
    // Works on code points rather than UTF-16 units, so a character outside the basic plane gives
    // one entry, not two surrogates.
    QStringList points;
    for (const char32_t c : QString::fromStdString(text).toUcs4()) {
        // Pads to at least four digits and upper-cases the hex, the form both patterns in
        // printedInputs expect: a comma becomes U+002C.
        points
            << QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return points.join(QLatin1Char(' '));
}

// The inverse of codePoints. It picks out each U+ group and skips whatever lies between, so the
// trailing space a capture may hold does no harm; text without a group gives an empty string.
std::string fromCodePoints(const QString& text) {
    std::u32string points;
    static const QRegularExpression point(QStringLiteral("U\\+([0-9A-F]{4,6})"));
    for (QRegularExpressionMatchIterator it = point.globalMatch(text); it.hasNext();) {
        points.push_back(static_cast<char32_t>(it.next().captured(1).toUInt(nullptr, 16)));
    }
    return QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size())).toStdString();
}

} // namespace

// Lower-case hex, 64 digits: printedInputs matches no other form.
QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The wording is a format as well as prose: printedInputs finds the hash and the marks by these
// very phrases, so a change here needs the same change in its patterns.
QString inputsSection(const QByteArray& inputs, const RegionalSymbols& symbols) {
    QStringList sizes;
    for (const int size : symbols.groupSizes) {
        sizes << QString::number(size);
    }
    // Without a separator the group sizes are not printed, so they cannot be read back.
    const QString grouping = symbols.groupSeparator.empty() ? QStringLiteral("none")
                                                            : codePoints(symbols.groupSeparator) +
                                                                  QStringLiteral(", groups of ") +
                                                                  sizes.join(QStringLiteral(", "));
    // One arg call with all five values fills the places in a single pass, so a percent sign in a
    // value is never taken for a place.
    return QStringLiteral("<h2>Inputs</h2><p>The inputs of this report are attached to its PDF as "
                          "%1; <code>k52-calculator --verify</code> recomputes every figure from "
                          "them.</p><p>SHA-256: %2</p><p>Figures: decimal separator %3; group "
                          "separator %4; minus sign %5.</p>")
        .arg(QString::fromLatin1(kInputsFileName), sha256Hex(inputs),
             codePoints(symbols.decimalSeparator), grouping, codePoints(symbols.minusSign));
}

std::optional<PrintedInputs> printedInputs(const QString& reportText) {
    // Extracted text may break a sentence across lines; this turns each run of white space into
    // the single space the patterns contain.
    const QString text = reportText.simplified();
    static const QRegularExpression sha(QStringLiteral("SHA-256: ([0-9a-f]{64})"));
    static const QRegularExpression marks(
        QStringLiteral("Figures: decimal separator ((?:U\\+[0-9A-F]{4,6} ?)+); group separator "
                       "(none|(?:U\\+[0-9A-F]{4,6} ?)+, groups of [0-9, ]+); minus sign "
                       "((?:U\\+[0-9A-F]{4,6} ?)+)\\."));
    const QRegularExpressionMatch hash = sha.match(text);
    const QRegularExpressionMatch figures = marks.match(text);
    // Both sentences must be found; a report with only one of them counts as having none.
    if (!hash.hasMatch() || !figures.hasMatch()) {
        return std::nullopt;
    }
    PrintedInputs printed;
    printed.sha256 = hash.captured(1);
    printed.symbols.decimalSeparator = fromCodePoints(figures.captured(1));
    printed.symbols.minusSign = fromCodePoints(figures.captured(3));
    const QString grouping = figures.captured(2);
    printed.symbols.groupSizes.clear();
    if (grouping == QStringLiteral("none")) {
        printed.symbols.groupSeparator.clear();
    } else {
        // The pattern guarantees this phrase here, and 12 is its length: "U+002C, groups of 3, 2"
        // splits at 6 into "U+002C" and, from 18, "3, 2", giving sizes 3 and 2.
        const qsizetype groupsAt = grouping.indexOf(QStringLiteral(", groups of "));
        printed.symbols.groupSeparator = fromCodePoints(grouping.left(groupsAt));
        for (const QString& size : grouping.mid(groupsAt + 12).split(QLatin1Char(','))) {
            printed.symbols.groupSizes.push_back(size.trimmed().toInt());
        }
    }
    return printed;
}

// The inputs must be the same bytes inputsSection was given, or the printed SHA-256 will not match
// the attachment. readReportPdf finds it by the same file name.
QByteArray withInputsAttached(const QByteArray& pdf, const QByteArray& inputs,
                              const QDateTime& modified) {
    return withEmbeddedFile(pdf, {QString::fromLatin1(kInputsFileName), "application/json",
                                  QStringLiteral("The site document this report was made from"),
                                  inputs, modified});
}

} // namespace k52
