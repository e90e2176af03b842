// SPDX-License-Identifier: Apache-2.0
#pragma once

// A radio button whose text wraps inside the button's box: the indicator at the middle left,
// the text word-wrapped beside it and centred vertically. The whole box is clickable, and the
// accessible name stays the full text.

#include <QRadioButton>

class WrappingRadioButton : public QRadioButton {
    Q_OBJECT

public:
    WrappingRadioButton(const QString& text, QWidget* parent);

    // The space the wrapped text takes, in the button's coordinates; it lies outside the
    // button where the text does not fit.
    QRect textRect() const;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    QRect textArea(const QStyleOptionButton& option) const;
};
