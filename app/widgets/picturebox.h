// SPDX-License-Identifier: Apache-2.0
#pragma once

// A picture control: shows one image stretched to the box or scaled to fit with its proportions
// kept, or, after a file that could not be loaded, the error image.

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT

public:
    enum class SizeMode { StretchImage, Zoom };

    PictureBox(SizeMode mode, QWidget* parent);

    void setImage(const QPixmap& image);

    // Looks the file up in the sketch folders and shows it; a file that is missing or cannot be
    // read shows the error image instead, without any message.
    void load(const QString& fileName);
    void setSketchFolders(const QStringList& folders) { sketchFolders_ = folders; }
    QStringList sketchFolders() const { return sketchFolders_; }

    // The file name last passed to load(), and the file that was actually read (empty when none).
    QString imageLocation() const { return imageLocation_; }
    QString loadedFile() const { return loadedFile_; }
    QPixmap image() const { return image_; }
    SizeMode sizeMode() const { return mode_; }
    bool showsErrorImage() const { return showsErrorImage_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SizeMode mode_;
    QStringList sketchFolders_;
    QString imageLocation_;
    QString loadedFile_;
    QPixmap image_;
    bool showsErrorImage_ = false;
};
