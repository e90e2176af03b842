// SPDX-License-Identifier: Apache-2.0
#pragma once

// Widgets (app/widgets/): small controls the rooms share: this verdict line, the elided line
// (elidedlabel.h), the picture box (picturebox.h), the clickable label (clicklabel.h), the
// wrapping radio button (wrappingradiobutton.h), and plain-text tooltips (plaintooltip.h).

#include <QLabel>

// One line of the site check: the verdict in words after a mark that does not rely on colour, a
// check mark in the normal text colour for a compliant site, a warning sign in a warning colour
// otherwise. A text too long for the line ends in an ellipsis and shows whole in the tooltip.
// Assistive tools read the text, or while it is empty the line's own name, never the caption
// of the group around it.
class VerdictLabel : public QLabel {
    Q_OBJECT

public:
    VerdictLabel(const QString& emptyName, QWidget* parent);

    void setVerdict(const QString& text, bool compliant);
    bool compliant() const { return compliant_; }
    // The colour the line is drawn in.
    QColor textColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect markRect() const;
    QRect textRect() const;
    void updateToolTip();

    bool compliant_ = false;
    QString emptyName_;
};
