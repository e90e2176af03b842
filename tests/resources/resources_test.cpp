// SPDX-License-Identifier: Apache-2.0
// Links k52resources the way the program does and checks that every embedded
// resource is reachable under its name: a static library's resources are only
// registered if its initialiser objects reach the final link.

#include <QFile>
#include <QImage>
#include <QTest>

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void textsMatchTheirSources_data();
    void textsMatchTheirSources();
    void imagesHaveTheirSizes_data();
    void imagesHaveTheirSizes();
    void sketchesHaveTheirSizes_data();
    void sketchesHaveTheirSizes();
};

void ResourcesTest::textsMatchTheirSources_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"acc1.Text", "acc2.Text", "acc3.Text", "acc4.Text", "label24.Text"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void ResourcesTest::textsMatchTheirSources() {
    QFETCH(QString, name);
    QFile embedded(QStringLiteral(":/k52/strings/") + name);
    QFile source(QStringLiteral(K52_STRINGS_DIR "/") + name);
    QVERIFY2(embedded.open(QIODevice::ReadOnly), qPrintable(embedded.fileName()));
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
    QCOMPARE(embedded.readAll(), source.readAll());
}

void ResourcesTest::imagesHaveTheirSizes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::newRow("pictureBox3") << QStringLiteral(":/k52/images/pictureBox3.Image")
                                 << QSize(59, 58) << 1.0;
    QTest::newRow("pictureBox4") << QStringLiteral(":/k52/images/pictureBox4.Image")
                                 << QSize(153, 58) << 1.0;
    // For high-density screens: twice the pixels, shown at the same size.
    QTest::newRow("pictureBox3@2x")
        << QStringLiteral(":/k52/images/pictureBox3@2x.Image") << QSize(118, 116) << 2.0;
    QTest::newRow("pictureBox4@2x")
        << QStringLiteral(":/k52/images/pictureBox4@2x.Image") << QSize(306, 116) << 2.0;
    for (const int size : {16, 32, 48, 64}) {
        const QString name = QStringLiteral("appicon-%1.png").arg(size);
        QTest::newRow(qPrintable(name))
            << QStringLiteral(":/k52/images/") + name << QSize(size, size) << 1.0;
    }
}

void ResourcesTest::imagesHaveTheirSizes() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(qreal, pixelRatio);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.devicePixelRatio(), pixelRatio);
}

// The sketches are files beside the program, read as BMP by name; they are 8-bit run-length
// encoded, a small fraction of a 24-bit bitmap.
void ResourcesTest::sketchesHaveTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const char* name : {"acc1.bmp", "acc2.bmp", "acc3.bmp", "acc4a.bmp", "acc4b.bmp"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QSize(420, 350);
    }
    for (const char* name : {"dir1.bmp", "dir2.bmp"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QSize(444, 361);
    }
}

void ResourcesTest::sketchesHaveTheirSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QString path = QStringLiteral(K52_SKETCH_DIR "/") + name;
    const QImage image(path, "BMP");
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(34);
    QCOMPARE(header.mid(28, 2), QByteArray("\x08\x00", 2));         // bits per pixel
    QCOMPARE(header.mid(30, 4), QByteArray("\x01\x00\x00\x00", 4)); // BI_RLE8
}

QTEST_GUILESS_MAIN(ResourcesTest)
#include "resources_test.moc"
