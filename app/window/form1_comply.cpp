// SPDX-License-Identifier: Apache-2.0
// "What would make it comply…" beside "Show results": the window of that name for the last
// press and the installation's EIRP, whose chosen values go back into the pages.
#include "app/window/form1.h"

#include "app/site/sitecheckgroup.h"
#include "app/tools/complywindow.h"
#include "app/widgets/wrappingradiobutton.h"
#include "app/window/dialogs.h"
#include "calc/compliantrange.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

void Form1::buildComplyButton(QWidget* page) {
    button7 = new QPushButton(QStringLiteral("What would make it comply\u2026"), page);
    place(button7, QStringLiteral("button7"), QRect(448, 242, 240, 30));
    setFontWhenShown(button7, designFont(kResultPagePoints));
    button7->setAutoDefault(true);
    button7->setEnabled(false);
    // Open only while the results on show are those of the inputs, with an EIRP to weigh; an
    // open window follows a new press or EIRP, and otherwise stays with the press it names.
    const auto follow = [this] {
        const std::optional<k52::EirpAsWritten> eirp = installationEirp();
        const bool current = resultsMatchInputs() && eirp.has_value();
        button7->setEnabled(current);
        if (ComplyWindow* open = findChild<ComplyWindow*>(); open != nullptr && current) {
            open->setProblem(k52::solveProblemOf(lastPress_->record, eirp->watts, eirp->written),
                             lastPress_->symbols);
        }
    };
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        connect(numberBox(static_cast<k52::Field>(i)), &QLineEdit::textChanged, this, follow);
    }
    const std::array<QRadioButton*, 10> choices = {
        radioButton1, radioButton2, radioButton3, acc1, acc2, acc3, acc4, dir_1, dir_2, dir_3};
    for (QRadioButton* choice : choices) {
        connect(choice, &QRadioButton::toggled, this, follow);
    }
    connect(siteCheck_->eirpField(), &QLineEdit::textChanged, this, follow);
    connect(button1, &QPushButton::clicked, this, follow);
    connect(button7, &QPushButton::clicked, this, &Form1::button7_Click);
}

void Form1::button7_Click() {
    const std::optional<k52::EirpAsWritten> eirp = installationEirp();
    if (!resultsMatchInputs() || !eirp) {
        return;
    }
    // One such window at a time: an earlier one describes an earlier press.
    if (ComplyWindow* open = findChild<ComplyWindow*>()) {
        open->close();
    }
    auto* window =
        new ComplyWindow(k52::solveProblemOf(lastPress_->record, eirp->watts, eirp->written),
                         lastPress_->symbols, QStringLiteral("the last press"), this);
    // A value of another formula cell would go into a field the pages may have closed.
    connect(window, &ComplyWindow::valueChosen, this, [this, window](const QString& text) {
        if (decision != window->problem().selection) {
            k52::showError(window, QStringLiteral("The choices have changed since the last "
                                                  "press: press \"Show results\" first"));
            return;
        }
        numberBox(window->field())->setText(text);
    });
    connect(window, &ComplyWindow::fieldShown, this,
            [this, window] { complyField_ = window->field(); });
    window->show();
}
