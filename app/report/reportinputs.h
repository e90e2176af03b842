// SPDX-License-Identifier: Apache-2.0
#pragma once

// The inputs a report carries: the site document it was made from, attached to its PDF, named
// with its SHA-256 on the sign-off page together with the regional marks the figures are
// written with, so that anyone who has the file can open the inputs and recompute the figures.

#include "calc/resultformat.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace k52 {

inline constexpr char kInputsFileName[] = "report-inputs.k52site";

QString sha256Hex(const QByteArray& bytes);

// For the sign-off page: the attachment's name and SHA-256, and the regional marks.
QString inputsSection(const QByteArray& inputs, const RegionalSymbols& symbols);

// What inputsSection prints, read back from a report's text.
struct PrintedInputs {
    QString sha256;
    RegionalSymbols symbols;
};
std::optional<PrintedInputs> printedInputs(const QString& reportText);

// The PDF with the inputs attached as kInputsFileName (withEmbeddedFile); empty when that fails.
QByteArray withInputsAttached(const QByteArray& pdf, const QByteArray& inputs,
                              const QDateTime& modified);

} // namespace k52
