// SPDX-License-Identifier: Apache-2.0
#pragma once

// A line of plain text that never widens its window: a text longer than the line ends in an
// ellipsis, and the tooltip shows it whole, as plain text.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent);

    void setLine(const QString& text);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();
};
