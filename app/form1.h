// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/numericentry.h"
#include "app/sketchfiles.h"
#include "calc/choice.h"

#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <vector>

// Declares the main window with its controls as plain pointers, so that the sources that implement
// it page by page can reach each other's controls. Choice handlers write the shared record
// `decision`, which form1_site.cpp reads when a transmitter is added to the site. The control
// pointers start null, so a page's builder has to run before anything reads its controls. The
// classes named here are only forward declared, and a source that calls into one must include its
// header.
class ClickLabel;
class DesignStyle;
class PictureBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class WrappingRadioButton;

// The selection record: written by the choice handlers, read when the results are shown.
extern k52::choice decision;

// The main window: a fixed-size tab control with the pages Frequency, Accessibility,
// Directivity and Result. Each page's controls and handlers live in form1_<page>.cpp.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // The sketch folders are where the illustration bitmaps are looked for.
    explicit Form1(const QStringList& sketchFolders = k52::defaultSketchFolders(),
                   QWidget* parent = nullptr);

protected:
    // Qt calls this only for objects the filter was installed on. Returning true keeps the event
    // from the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Qt sends this each time the window is shown, not just the first time, so work meant to
    // happen once needs a guard.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    using KeyPressHandler = void (Form1::*)(k52::KeyPressEventArgs&);
    // Pairs a field with the member function that judges its key presses. The handler is a pointer
    // to member, so it is called on a Form1 object, as in (this->*handler)(e).
    struct NumberField {
        QLineEdit* field;
        KeyPressHandler handler;
    };

    void InitializeComponent(const QStringList& sketchFolders);
    void buildFrequencyPage();
    void buildAccessibilityPage(const QStringList& sketchFolders);
    void buildDirectivityPage(const QStringList& sketchFolders);
    void buildResultPage();
    void Form1_Load();

    // Building blocks shared by the pages.
    static QFont designFont(qreal points, bool bold = false, bool italic = false);
    static QLabel* label(const QString& text, QWidget* parent);
    static void place(QWidget* control, const QString& name, const QRect& geometry);
    static void placeAutoSize(QWidget* control, const QString& name, const QPoint& position);
    // The handler is a Form1 member, so a call to it needs an object; that is why this helper
    // cannot be static if it is to register the field.
    QLineEdit* numberField(const QString& name, const QRect& geometry, KeyPressHandler handler,
                           QWidget* parent);
    // The first control of the list ends on top, as the pages list their controls.
    static void stackInAddedOrder(std::initializer_list<QWidget*> controls);
    static void chainTabOrder(std::initializer_list<QWidget*> controls);
    // Qt ignores setChecked(false) on the checked button of an exclusive group, and radio buttons
    // with the same parent form one by default, so clearing a choice takes more than that call.
    static void uncheck(QRadioButton* button);

    // Frequency page.
    void radioButton1_CheckedChanged();
    // Like the other CheckedChanged handlers it receives no state, so code that depends on whether
    // the button went on or off must ask the button.
    void radioButton2_CheckedChanged();
    void radioButton3_CheckedChanged();
    // The arguments come by non-const reference, so what a key handler changes in them is seen by
    // its caller.
    void freq_KeyPress(k52::KeyPressEventArgs& e);

    // Accessibility page.
    void acc1_CheckedChanged();
    void acc2_CheckedChanged();
    void acc3_CheckedChanged();
    void acc4_CheckedChanged();
    void label3_Click();
    void label4_Click_1();
    void h_txt_KeyPress(k52::KeyPressEventArgs& e);
    void h2_txt_KeyPress(k52::KeyPressEventArgs& e);
    void a_txt_KeyPress(k52::KeyPressEventArgs& e);
    void d_txt_KeyPress(k52::KeyPressEventArgs& e);

    // Directivity page.
    void promptForAccessibilityCategory();
    void dir_1_CheckedChanged();
    void dir_2_CheckedChanged();
    void dir_3_CheckedChanged();
    void Obw_txt_KeyPress(k52::KeyPressEventArgs& e);
    void Asl_txt_KeyPress(k52::KeyPressEventArgs& e);
    void Alpha_txt_KeyPress(k52::KeyPressEventArgs& e);

    // Result page.
    void button1_Click();

    bool loaded_ = false;
    // QWidget::setStyle does not take ownership, so the style needs an owner of its own and must
    // outlive the widgets that use it.
    DesignStyle* designStyle_ = nullptr;
    // The entries do not own their fields; a pointer here is valid only as long as the widget
    // lives.
    std::vector<NumberField> numberFields_;

    QTabWidget* tabControl1 = nullptr;
    QWidget* Frequency = nullptr;
    QWidget* Accessibility = nullptr;
    QWidget* Directivity = nullptr;
    QWidget* Result = nullptr;

    QLabel* label24 = nullptr;
    PictureBox* pictureBox4 = nullptr;
    PictureBox* pictureBox3 = nullptr;
    QLabel* label21 = nullptr;
    QLabel* label20 = nullptr;
    QLabel* label8 = nullptr;
    QLabel* label7 = nullptr;
    QLineEdit* freq = nullptr;
    QLabel* freq_txt = nullptr;
    // loadTransmitter checks radioButton1 to radioButton3 for the frequency ranges 1 to 3, so the
    // numbers in these names must keep matching the record's.
    QRadioButton* radioButton3 = nullptr;
    QRadioButton* radioButton2 = nullptr;
    QRadioButton* radioButton1 = nullptr;
    QLabel* label1 = nullptr;

    QLabel* label9 = nullptr;
    ClickLabel* label4 = nullptr;
    ClickLabel* label3 = nullptr;
    QGroupBox* groupBox2 = nullptr;
    // The site window is given this box's sketch folders, so the Accessibility page must be built
    // before that window is made.
    PictureBox* pictureBox2 = nullptr;
    // Categories 1 to 4 of the record correspond to acc1 to acc4, again by position in
    // loadTransmitter.
    WrappingRadioButton* acc4 = nullptr;
    WrappingRadioButton* acc3 = nullptr;
    WrappingRadioButton* acc2 = nullptr;
    WrappingRadioButton* acc1 = nullptr;
    QLabel* label13 = nullptr;
    QLabel* label12 = nullptr;
    QLabel* label11 = nullptr;
    QLabel* label10 = nullptr;
    // loadTransmitter writes this page's number fields after checking the category, so that the
    // category's handler cannot undo them.
    QLineEdit* d_txt = nullptr;
    QLabel* d_label = nullptr;
    QLabel* a_label = nullptr;
    QLineEdit* a_txt = nullptr;
    QLabel* h2_label = nullptr;
    QLineEdit* h2_txt = nullptr;
    QLabel* h_label = nullptr;
    QLineEdit* h_txt = nullptr;

    QGroupBox* groupBox1 = nullptr;
    PictureBox* pictureBox1 = nullptr;
    // form1_site.cpp puts these in one array with dir_1 as plain QRadioButton pointers, which
    // compiles only where the header of WrappingRadioButton is included.
    WrappingRadioButton* dir_3 = nullptr;
    WrappingRadioButton* dir_2 = nullptr;
    QRadioButton* dir_1 = nullptr;
    QLabel* label2 = nullptr;
    QLabel* label16 = nullptr;
    QLabel* label15 = nullptr;
    QLabel* label14 = nullptr;
    QLineEdit* Alpha_txt = nullptr;
    QLabel* beam_tilt_label = nullptr;
    QLineEdit* Asl_txt = nullptr;
    QLabel* Asl_label = nullptr;
    QLineEdit* Obw_txt = nullptr;
    QLabel* bw_label = nullptr;

    QLabel* label19 = nullptr;
    QLabel* label18 = nullptr;
    QLabel* label17 = nullptr;
    QLineEdit* textBox2 = nullptr;
    QLineEdit* textBox1 = nullptr;
    QLabel* label6 = nullptr;
    QLabel* label5 = nullptr;
    // Its clicked signal also runs updateAddToSite. Qt calls slots in the order they were
    // connected, so the press's own handler has to be connected first.
    QPushButton* button1 = nullptr;
};
