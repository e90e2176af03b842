// SPDX-License-Identifier: Apache-2.0
#include "app/windowresources.h"

#include <QFile>

namespace k52 {

QString windowString(const QString& name) {
    QFile file(QStringLiteral(":/k52/strings/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QPixmap windowImage(const QString& name) {
    return QPixmap(QStringLiteral(":/k52/images/") + name);
}

QIcon applicationIcon() {
    return QIcon(QStringLiteral(":/k52/images/appicon.png"));
}

} // namespace k52
