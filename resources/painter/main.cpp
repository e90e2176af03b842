// SPDX-License-Identifier: Apache-2.0
// Paints the window's logos, the application icon and the installation
// sketches from code, so that the repository carries no binary pictures.
//
// Usage: k52-paint REGULAR.ttf BOLD.ttf OUTPUT...
// Each OUTPUT's file name selects the picture; its suffix selects the format.
// The lettering font is loaded from the given files, not looked up by name,
// so the pictures come out the same wherever the build runs.

#include "resources/painter/indexedbitmap.h"
#include "resources/painter/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>

namespace {

struct Picture {
    const char* fileName;
    int width;
    int height;
    void (*paint)(QPainter&, QSizeF);
    // The size the drawing is laid out at, scaled to the picture's size; empty: the same.
    QSizeF layout{};
    // A light rim around the marks, for icons shown on dark panels.
    bool halo = false;
};

constexpr std::array pictures{
    // The logos at the size the window shows them, and twice that for high-density screens.
    Picture{"pictureBox3.png", 59, 58, k52paint::paintMastLogo, {118, 118}},
    Picture{"pictureBox3@2x.png", 118, 116, k52paint::paintMastLogo, {118, 118}},
    Picture{"pictureBox4.png", 153, 58, k52paint::paintWordmark, {416, 158}},
    Picture{"pictureBox4@2x.png", 306, 116, k52paint::paintWordmark, {416, 158}},
    // The application icon at the icon theme's sizes, installed for menus and launchers, and
    // the window's own at the sizes task bars and title bars show it.
    Picture{"icon-16.png", 16, 16, k52paint::paintMastLogo, {}, true},
    Picture{"icon-24.png", 24, 24, k52paint::paintMastLogo, {}, true},
    Picture{"icon-32.png", 32, 32, k52paint::paintMastLogo, {}, true},
    Picture{"icon-48.png", 48, 48, k52paint::paintMastLogo, {}, true},
    Picture{"icon-64.png", 64, 64, k52paint::paintMastLogo, {}, true},
    Picture{"icon-128.png", 128, 128, k52paint::paintMastLogo, {}, true},
    Picture{"icon-256.png", 256, 256, k52paint::paintMastLogo, {}, true},
    Picture{"appicon-16.png", 16, 16, k52paint::paintMastLogo, {}, true},
    Picture{"appicon-32.png", 32, 32, k52paint::paintMastLogo, {}, true},
    Picture{"appicon-48.png", 48, 48, k52paint::paintMastLogo, {}, true},
    Picture{"appicon-64.png", 64, 64, k52paint::paintMastLogo, {}, true},
};

const Picture* findPicture(const QString& fileName) {
    for (const Picture& picture : pictures) {
        if (fileName == QLatin1String(picture.fileName)) {
            return &picture;
        }
    }
    return nullptr;
}

QString loadFamily(const QString& fontFile) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// Logos keep a transparent background to sit on any page colour.
bool render(const Picture& picture, const QString& family, const QString& path) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        QPainter p(&image);
        k52paint::setUpPainter(p, family);
        const QSizeF size(picture.width, picture.height);
        const QSizeF layout = picture.layout.isEmpty() ? size : picture.layout;
        p.scale(size.width() / layout.width(), size.height() / layout.height());
        picture.paint(p, layout);
    }
    if (picture.halo) {
        image = k52paint::withHalo(image);
    }
    // The window's icon is decoded before the first frame: stored, not deflated, it decodes
    // without inflating.
    const int quality = path.contains(QLatin1String("/appicon-")) ? 100 : -1;
    return image.save(path, nullptr, quality);
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform asks for a runtime directory, which build
    // machines often lack; a private one keeps the build output quiet.
    const QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: k52-paint REGULAR.ttf BOLD.ttf OUTPUT...\n";
        return 2;
    }
    const QString family = loadFamily(args.at(1));
    if (family.isEmpty() || loadFamily(args.at(2)) != family) {
        err << "k52-paint: cannot load the fonts " << args.at(1) << " and " << args.at(2) << '\n';
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QString& path = args.at(i);
        const QString name = QFileInfo(path).fileName();
        const Picture* picture = findPicture(name);
        const k52paint::Sketch* sketch = k52paint::findSketch(name);
        if (picture == nullptr && sketch == nullptr) {
            err << "k52-paint: no picture is called " << name << '\n';
            return 1;
        }
        // The sketches are opaque white drawings, drawn as the report draws them.
        const bool written =
            sketch != nullptr
                ? k52paint::writeSketch(k52paint::renderSketch(*sketch, family, 1), path)
                : render(*picture, family, path);
        if (!written) {
            err << "k52-paint: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
