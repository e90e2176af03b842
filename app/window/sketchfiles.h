// SPDX-License-Identifier: Apache-2.0
#pragma once

// Where the illustration bitmaps are looked for, and finding one there.

#include <QString>
#include <QStringList>

namespace k52 {

// Where the illustration bitmaps are looked for, in this order: the working directory, the
// program's own folder, the installed data folder (first as seen from the program's folder,
// then at the configured installation path). The working directory is "." so that it is the
// one current at the time of the lookup.
QStringList defaultSketchFolders();

// The absolute path of the first folder's file of that name that exists, or an empty string.
QString locateSketch(const QString& fileName, const QStringList& folders);

} // namespace k52
