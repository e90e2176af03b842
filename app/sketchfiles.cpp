/*
 * Looks for a sketch by trying the folders in their given order and returning the absolute path of
 * the first regular file found, or an empty string if none matches.
 */
#include "sketchfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace k52 {

QStringList defaultSketchFolders() {
    return {QStringLiteral("."), QCoreApplication::applicationDirPath(),
            QStringLiteral(K52_SKETCH_DIR)};
}

QString locateSketch(const QString& fileName, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile()) {
            return QFileInfo(path).absoluteFilePath();
        }
    }
    return {};
}

} // namespace k52
