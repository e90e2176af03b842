// SPDX-License-Identifier: Apache-2.0
// Form1 itself: the window and its tab control, its load, the context menu of the number fields,
// and placing controls at the design's positions.
#include "app/window/form1.h"

#include "app/site/sitecheckgroup.h"
#include "app/tools/eirpbudgetbutton.h"
#include "app/widgets/clicklabel.h"
#include "app/widgets/picturebox.h"
#include "app/widgets/wrappingradiobutton.h"
#include "app/window/designstyle.h"
#include "app/window/windowresources.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>

k52::choice decision;

namespace {

constexpr QSize kClientSize(792, 573);

} // namespace

Form1::Form1(const QStringList& sketchFolders, QWidget* parent, Building building)
    : QWidget(parent), sketchFolders_(sketchFolders) {
    InitializeComponent(building);
}

void Form1::InitializeComponent(Building building) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ITU-T K.52 calculator v 1.0"));
    setFont(designFont(kWindowPoints));
    setFixedSize(kClientSize);

    tabControl1 = new QTabWidget(this);
    designStyle_ = new DesignStyle;
    designStyle_->setParent(this);
    tabControl1->setStyle(designStyle_);
    place(tabControl1, QStringLiteral("tabControl1"), QRect(0, 0, 786, 563));
    const std::pair<QWidget**, QString> pages[] = {
        {&Frequency, QStringLiteral("Frequency")},
        {&Accessibility, QStringLiteral("Accessibility")},
        {&Directivity, QStringLiteral("Directivity")},
        {&Result, QStringLiteral("Result")}};
    for (const auto& [member, name] : pages) {
        auto* page = new QWidget;
        page->setObjectName(name);
        page->setContentsMargins(3, 3, 3, 3);
        tabControl1->addTab(page, name);
        *member = page;
    }

    buildFrequencyPage();
    tabControl1->setCurrentIndex(0);
    connect(tabControl1, &QTabWidget::currentChanged, this, [this](int index) {
        buildRest();
        runWaitingSteps(tabControl1->widget(index));
    });
    if (building == Building::whole) {
        buildRest();
    }
}

// Every line edit is built here: one lays out its empty text in the application's font as it
// is created, before it takes the window's, which before the first frame would load a font
// that frame does not show. The application's font is left to the platform, so that message
// boxes, menus and tooltips follow a change of the desktop's font.
void Form1::buildRest() {
    if (restBuilt_) {
        return;
    }
    restBuilt_ = true;
    // The program's icon, for this window and the dialogs it opens.
    if (QGuiApplication::windowIcon().isNull()) {
        QGuiApplication::setWindowIcon(k52::applicationIcon());
    }
    buildFrequencyField();
    buildAccessibilityPage(sketchFolders_);
    buildDirectivityPage(sketchFolders_);
    buildResultPage();
    chainTabOrder({tabControl1, radioButton1, radioButton2, radioButton3, freq,    acc1,
                   acc2,        acc3,         acc4,         h_txt,        h2_txt,  a_txt,
                   d_txt,       dir_1,        dir_2,        dir_3,        Obw_txt, Asl_txt,
                   Alpha_txt,   button1,      button7,      textBox1,     textBox2});
    chainTabOrder(QList<QWidget*>{textBox2} + siteCheck_->tabOrder());
}

void Form1::showEvent(QShowEvent* event) {
    if (!loaded_) {
        loaded_ = true;
        Form1_Load();
        if (QWindow* shown = windowHandle()) {
            shown->installEventFilter(this);
        } else {
            buildRest();
            runWaitingSteps();
        }
    }
    QWidget::showEvent(event);
}

// The fixed size hints keep a window manager from resizing the window; without one, another
// client can still resize it directly, so the size is put back.
void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size() != kClientSize) {
        QTimer::singleShot(0, this, [this] { resize(kClientSize); });
    }
}

void Form1::Form1_Load() {
    decision.frequencyRange = 0;
    decision.accessibilityCategory = 0;
    decision.directivityCategory = 0;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // The window paints its first frame when it is first exposed; the work that frame does not
    // show follows right after it. The exposure is delivered here rather than left to run on, so
    // that the work is done before anything that waited for the exposure looks at the window.
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        watched->event(event);
        if (windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            buildRest();
            runWaitingSteps();
        }
        return true;
    }
    const auto entry = std::find_if(numberFields_.begin(), numberFields_.end(),
                                    [watched](const NumberField& f) { return f.field == watched; });
    if (entry != numberFields_.end()) {
        if (event->type() == QEvent::KeyPress) {
            return refuses(*entry, *static_cast<QKeyEvent*>(event));
        }
        if (event->type() == QEvent::ContextMenu) {
            showContextMenu(*entry, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Whether the field's key-press handler discards a character the key types.
bool Form1::refuses(const NumberField& entry, const QKeyEvent& key) {
    for (const QChar c : k52::typedCharacters(key)) {
        k52::KeyPressEventArgs e{c.unicode()};
        (this->*entry.handler)(e);
        if (e.handled) {
            return true;
        }
    }
    return false;
}

// The field's standard menu, without the shortcut hints of keys the field refuses (Ctrl+Z,
// Ctrl+V, Ctrl+A type control characters): the actions stay, the false promises go.
void Form1::showContextMenu(const NumberField& entry, const QPoint& globalPos) {
    QMenu* menu = entry.field->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0) {
            continue;
        }
        const QKeySequence shortcut =
            QKeySequence::fromString(text.mid(tab + 1), QKeySequence::NativeText);
        const QKeyCombination combination = shortcut.isEmpty() ? QKeyCombination() : shortcut[0];
        const QKeyEvent key(QEvent::KeyPress, int(combination.key()),
                            combination.keyboardModifiers());
        if (shortcut.isEmpty() || refuses(entry, key)) {
            action->setText(text.left(tab));
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

QFont Form1::designFont(qreal points, bool bold, bool italic) {
    return k52::designFont(points, bold, italic);
}

QLabel* Form1::label(const QString& text, QWidget* parent) {
    auto* control = new QLabel(text, parent);
    control->setTextFormat(Qt::PlainText);
    return control;
}

void Form1::place(QWidget* control, const QString& name, const QRect& geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
}

void Form1::placeAutoSize(QWidget* control, const QString& name, const QPoint& position) {
    control->setObjectName(name);
    control->move(position);
    whenPageShown(control, [control] { control->adjustSize(); });
}

void Form1::setFontWhenShown(QWidget* control, const QFont& font) {
    whenPageShown(control, [control, font] { control->setFont(font); });
}

void Form1::whenPageShown(const QWidget* control, std::function<void()> step) {
    const QWidget* page = control;
    while (page != nullptr && tabControl1->indexOf(page) < 0) {
        page = page->parentWidget();
    }
    if (page == tabControl1->currentWidget()) {
        step();
    } else {
        waitingSteps_.emplace_back(page, std::move(step));
    }
}

// All of them when no page is given; in the order they were asked for.
void Form1::runWaitingSteps(const QWidget* page) {
    std::vector<std::function<void()>> due;
    std::erase_if(waitingSteps_, [page, &due](WaitingStep& waiting) {
        if (page != nullptr && waiting.first != page) {
            return false;
        }
        due.push_back(std::move(waiting.second));
        return true;
    });
    for (const std::function<void()>& step : due) {
        step();
    }
}

QLineEdit* Form1::numberField(const QString& name, const QRect& geometry, KeyPressHandler handler,
                              QWidget* parent) {
    auto* field = new QLineEdit(parent);
    place(field, name, geometry);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filterKeys(field, handler);
    return field;
}

void Form1::filterKeys(QLineEdit* field, KeyPressHandler handler) {
    // Without an input method every typed character arrives as a key event, and so meets the
    // filter.
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(this);
    numberFields_.push_back({field, handler});
}

void Form1::stackInAddedOrder(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        control->lower();
    }
}

void Form1::chainTabOrder(const QList<QWidget*>& controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
}

// Qt refuses to uncheck the checked button of an auto-exclusive group; lifting the exclusivity
// for the call lets the group end with none checked. toggled() is emitted inside setChecked(),
// so the button's handler runs here, nested in the caller's steps.
void Form1::uncheck(QRadioButton* button) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

void Form1::uncheckAll(std::initializer_list<QRadioButton*> buttons) {
    for (QRadioButton* button : buttons) {
        uncheck(button);
    }
}

void Form1::setAllVisible(std::initializer_list<QWidget*> controls, bool visible) {
    for (QWidget* control : controls) {
        control->setVisible(visible);
    }
}

void Form1::setAllEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
    }
}

void Form1::clearAll(std::initializer_list<QLineEdit*> fields) {
    for (QLineEdit* field : fields) {
        field->clear();
    }
}

// Field by field: the first is enabled (or disabled) and cleared before the next.
void Form1::setEnabledAndClear(std::initializer_list<QLineEdit*> fields, bool enabled) {
    for (QLineEdit* field : fields) {
        field->setEnabled(enabled);
        field->clear();
    }
}
