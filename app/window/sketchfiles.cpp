// SPDX-License-Identifier: Apache-2.0
// Where the illustration bitmaps are looked for, and finding one there.
#include "app/window/sketchfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace k52 {

// Lists the candidate folders and searches them in order, so a file in an earlier folder hides its
// namesakes in later ones.
QStringList defaultSketchFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {
        QStringLiteral("."), programFolder,
        QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(K52_SKETCH_DIR_FROM_PROGRAM))),
        QStringLiteral(K52_SKETCH_DIR)};
}

QString locateSketch(const QString& fileName, const QStringList& folders) {
    for (const QString& folder : folders) {
        // An absolute fileName comes back unchanged here, whatever the folder.
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile()) {
            // Made absolute so that a match under "." still resolves after the working directory
            // changes.
            return QFileInfo(path).absoluteFilePath();
        }
    }
    return {};
}

} // namespace k52
