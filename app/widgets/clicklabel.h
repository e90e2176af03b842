// SPDX-License-Identifier: Apache-2.0
#pragma once

// A label that reports a click of the primary mouse button released over it.

#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT

public:
    ClickLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
