#include "windowtesting.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

MessageLog::MessageLog()
    : previous_(k52::setErrorPresenter(
          [this](QWidget*, const QString& text) { messages.append(text); })) {}

MessageLog::~MessageLog() {
    k52::setErrorPresenter(previous_);
}

ModalWatch::ModalWatch() {
    connect(&timer_, &QTimer::timeout, this, &ModalWatch::check);
    timer_.start(20);
}

void ModalWatch::check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return;
    }
    Modal seen{modal->windowTitle(), {}, false, QMessageBox::NoIcon, {}};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.text = box->text();
        seen.isMessageBox = true;
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
    }
    closed.append(seen);
    modal->close();
}

void clickControl(QWidget* control, QPoint at) {
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack != nullptr) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                tabs->setCurrentWidget(w);
            }
            break;
        }
    }
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                      at == QPoint(-1, -1) ? control->rect().center() : at);
}
