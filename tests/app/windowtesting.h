#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "errormessage.h"

class QWidget;

// Records every error message instead of showing it, for as long as it lives.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QStringList messages;

private:
    k52::ErrorPresenter previous_;
};

// Closes any modal window that opens while it lives and remembers what it was, so that a test
// which opens one by mistake fails instead of waiting for a user.
class ModalWatch : public QObject {
    Q_OBJECT

public:
    struct Modal {
        QString title;
        QString text;
        bool isMessageBox = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    ModalWatch();
    QList<Modal> closed;

private:
    void check();
    QTimer timer_;
};

// Selects the tab page that holds the control, then clicks it as a user would: at the given
// point, or in its middle.
void clickControl(QWidget* control, QPoint at = QPoint(-1, -1));
