// SPDX-License-Identifier: Apache-2.0
#pragma once

// Form1, the calculator's one window: a fixed-size tab control with four pages, filled in from
// left to right. Each page's controls are built, and its handlers live, in a file of its own in
// app/window/:
//
//   Frequency      form1_frequency.cpp      range 1-3 (radioButton1-3), precise frequency
//   Accessibility  form1_accessibility.cpp  category 1-4 (acc1-acc4), its sketch, h h' a d
//   Directivity    form1_directivity.cpp    antenna 1-3 (dir_1-dir_3), its sketch, beamwidth,
//                                           side lobe, tilt
//   Result         form1_result.cpp         "Show results" (button1), the two result boxes;
//                                           below them the site check group
//                                           (app/site/sitecheckgroup.h) and what it does
//
// The rooms of app/: window/ is this window, what a press reads of it and the dialogs seam;
// site/ the site window, its table, the assessment, the site file and the site report; report/
// the report's sections and pages, its details, PDF metadata, attached inputs and the checked
// writer; tools/ the windows of their own beside the design (the EIRP from a link budget, what
// would make it comply); widgets/ the small widgets they share. app/main.cpp and
// app/commandline.h are the program's entry.
//
// app/window/resultsview.h is what a press reads and writes of the window: the number fields, the
// message box and the result boxes, whose font shrinks until the longer result fits.
//
// app/window/form1.cpp builds the tab control and holds what the pages share: the building blocks,
// the handler steps and the key filter. Start-up: the first frame shows the Frequency page only, so
// the program's window (Building::afterFirstFrame) builds the rest of it right after that frame:
// the window icon, the precise-frequency field and the other three pages (buildRest). The other
// pages' auto-size texts are sized, and the Result page's fonts set, when their page is first
// shown or right after the first frame (whenPageShown, runWaitingSteps).
//
// The choice handlers (<button>_CheckedChanged) write the selection record `decision` and
// enable, clear, show or hide the number fields; nothing is converted until a press:
//   button1_Click                      Result page
//   -> k52::showResults                calc/showresults.h, reading the fields through a view
//   -> k52::evaluatePress              reads and checks the eight texts, messages in order
//   -> k52::computeThresholdCandidates calc/thresholds.h, the formula cell's two candidates
//   -> k52::roundToCents, k52::formatThreshold   calc/resultformat.h, the user's region
//   -> textBox1 (general public), textBox2 (occupational), in one font that fits the longer
//
// Key filter: numberField() installs eventFilter() on every number field; it hands each typed
// character (editing keys such as Delete type none) to the field's <field>_KeyPress handler,
// which applies k52::filterNumberKey (app/window/numericentry.h), and shows the field's context
// menu without the shortcut hints of keys the handler refuses. Dialogs: every message box and
// dialog that waits for an answer is asked for through k52::dialogs() (app/window/dialogs.h), the
// one seam where tests answer instead of a user. Pictures: the logos and the long texts are
// embedded (app/window/windowresources.h); the sketches are files looked up by name in the sketch
// folders (app/window/sketchfiles.h) and shown by PictureBox.

#include "app/report/assessmentreport.h"
#include "app/report/reportdetails.h"
#include "app/site/sitefile.h"
#include "app/window/numericentry.h"
#include "app/window/sketchfiles.h"
#include "calc/choice.h"
#include "calc/showresults.h"
#include "calc/verdict.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ClickLabel;
class DesignStyle;
class EirpBudgetButton;
class PictureBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class SiteWindow;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextDocument;
class SiteCheckGroup;
class WrappingRadioButton;

// The selection record: written by the choice handlers, read when the results are shown.
extern k52::choice decision;

class Form1 : public QWidget {
    Q_OBJECT

public:
    // When the controls the first frame does not show are built: in the constructor, so that a
    // window never shown has them all, or right after the first frame, as the program shows it.
    enum class Building { whole, afterFirstFrame };

    // The sketch folders are where the illustration bitmaps are looked for.
    explicit Form1(const QStringList& sketchFolders = k52::defaultSketchFolders(),
                   QWidget* parent = nullptr, Building building = Building::whole);

    // Whether results are on show and every input of the press that produced them, the three
    // choices and each number field's text, is as it was at that press: only then do the
    // verdicts and the report describe what the window shows.
    bool resultsMatchInputs() const;

    // Opens a site file in the site window (the command line's FILE.k52site); false, after a
    // message, when it cannot be read.
    bool openSiteFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Asks about unsaved changes to the site first.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    using KeyPressHandler = void (Form1::*)(k52::KeyPressEventArgs&);
    struct NumberField {
        QLineEdit* field;
        KeyPressHandler handler;
    };

    // The design's font sizes, in points.
    static constexpr qreal kWindowPoints = 8.25;      // the window's own font; headings in bold
    static constexpr qreal kIntroPoints = 12;         // the Frequency page's title and paragraphs
    static constexpr qreal kSymbolPoints = 9;         // the symbols h, h', a, d
    static constexpr qreal kResultPagePoints = 11.25; // the Result page's texts and results
    static constexpr qreal kEirpCaptionPoints = 18;   // "EIRP:"

    void InitializeComponent(Building building);
    // The window icon, the precise-frequency field, the other three pages and the tab order;
    // once, the first time it is called.
    void buildRest();
    void buildFrequencyPage();
    void buildFrequencyField();
    void buildAccessibilityPage(const QStringList& sketchFolders);
    void buildDirectivityPage(const QStringList& sketchFolders);
    void buildResultPage();
    void Form1_Load();

    // Building blocks shared by the pages.
    static QFont designFont(qreal points, bool bold = false, bool italic = false);
    static QLabel* label(const QString& text, QWidget* parent);
    static void place(QWidget* control, const QString& name, const QRect& geometry);
    // Done at once on the page shown; on another page only when that page is first shown or
    // right after the first frame, which so spends no time on fonts it does not show.
    void whenPageShown(const QWidget* control, std::function<void()> step);
    void runWaitingSteps(const QWidget* page = nullptr);
    void placeAutoSize(QWidget* control, const QString& name, const QPoint& position);
    void setFontWhenShown(QWidget* control, const QFont& font);
    QLineEdit* numberField(const QString& name, const QRect& geometry, KeyPressHandler handler,
                           QWidget* parent);
    // Typed characters reach the field only through its handler.
    void filterKeys(QLineEdit* field, KeyPressHandler handler);
    // The number fields' key filter and context menu.
    bool refuses(const NumberField& entry, const QKeyEvent& key);
    void showContextMenu(const NumberField& entry, const QPoint& globalPos);
    // The first control of the list ends on top, as the pages list their controls.
    static void stackInAddedOrder(std::initializer_list<QWidget*> controls);
    static void chainTabOrder(const QList<QWidget*>& controls);

    // Steps of the choice handlers, each on the listed controls in the order given. Unchecking
    // a checked button runs its handler inside the step.
    static void uncheck(QRadioButton* button);
    static void uncheckAll(std::initializer_list<QRadioButton*> buttons);
    static void setAllVisible(std::initializer_list<QWidget*> controls, bool visible);
    static void setAllEnabled(std::initializer_list<QWidget*> controls, bool enabled);
    static void clearAll(std::initializer_list<QLineEdit*> fields);
    static void setEnabledAndClear(std::initializer_list<QLineEdit*> fields, bool enabled);

    // Frequency page.
    void radioButton1_CheckedChanged();
    void radioButton2_CheckedChanged();
    void radioButton3_CheckedChanged();
    void freq_KeyPress(k52::KeyPressEventArgs& e);

    // Accessibility page.
    void acc1_CheckedChanged();
    void acc2_CheckedChanged();
    void acc3_CheckedChanged();
    void acc4_CheckedChanged();
    // Unchecks the three antennas, then records that none is chosen.
    void withdrawDirectivity();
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
    // The number field the core reads as `which`.
    QLineEdit* numberBox(k52::Field which) const;
    // Connects the handler to every change of a number field and of a choice.
    void connectToInputs(void (Form1::*handler)());

    // The whole window.
    bool loaded_ = false;                   // Form1_Load has run (on the first show)
    bool restBuilt_ = false;                // buildRest has run
    QStringList sketchFolders_;             // where the sketches are looked for
    DesignStyle* designStyle_ = nullptr;    // the tab control's and group boxes' geometry
    std::vector<NumberField> numberFields_; // the nine number fields and their key handlers
    // Steps for pages not shown yet, with their page, in the order they were asked for.
    using WaitingStep = std::pair<const QWidget*, std::function<void()>>;
    std::vector<WaitingStep> waitingSteps_;
    QTabWidget* tabControl1 = nullptr; // the four pages, Frequency first
    QWidget* Frequency = nullptr;      // page "Frequency"
    QWidget* Accessibility = nullptr;  // page "Accessibility"
    QWidget* Directivity = nullptr;    // page "Directivity"
    QWidget* Result = nullptr;         // page "Result"

    // Frequency page, in the order the controls are added (the first lies on top).
    QLabel* label24 = nullptr;            // note on the conservative approach, 12 pt italic
    PictureBox* pictureBox4 = nullptr;    // wide logo, bottom right
    PictureBox* pictureBox3 = nullptr;    // square logo, bottom left
    QLabel* label21 = nullptr;            // owner's notice "© 2026 k52-calculator authors"
    QLabel* label20 = nullptr;            // title "ITU-T Recommendation K.52", 12 pt bold
    QLabel* label8 = nullptr;             // "[MHz]", unit after freq; shown under range 2 only
    QLabel* label7 = nullptr;             // "Program calculates EIRP values ...", 12 pt italic
    QLineEdit* freq = nullptr;            // precise frequency f, MHz; shown under range 2 only
    QLabel* freq_txt = nullptr;           // "Precize frequency:", caption of freq
    QRadioButton* radioButton3 = nullptr; // "2 000 - 300 000 MHz": range 3
    QRadioButton* radioButton2 = nullptr; // "400 - 2 000 MHz": range 2, asks for freq
    QRadioButton* radioButton1 = nullptr; // "100 - 400 MHz": range 1
    QLabel* label1 = nullptr;             // heading "Choose frequency range:"

    // Accessibility page, in the order the controls are added (the first lies on top).
    QLabel* label9 = nullptr;            // heading "Choose accesibility category:"
    ClickLabel* label4 = nullptr;        // "2", category 4 only: shows the rectangular-area sketch
    ClickLabel* label3 = nullptr;        // "1", category 4 only: shows the circular-area sketch
    QGroupBox* groupBox2 = nullptr;      // "Input parameters": h, h', a, d
    PictureBox* pictureBox2 = nullptr;   // sketch of the chosen category (acc1.bmp ... acc4b.bmp)
    WrappingRadioButton* acc4 = nullptr; // category 4: on a structure, exclusion area of size a
    WrappingRadioButton* acc3 = nullptr; // category 3: at ground level, building h' high at d
    WrappingRadioButton* acc2 = nullptr; // category 2: at ground level, building h high at d
    WrappingRadioButton* acc1 = nullptr; // category 1: on a tower or a public roof, height h
    // Inside groupBox2.
    QLabel* label13 = nullptr;   // "[m]", unit after d_txt
    QLabel* label12 = nullptr;   // "[m]", unit after a_txt
    QLabel* label11 = nullptr;   // "[m]", unit after h2_txt
    QLabel* label10 = nullptr;   // "[m]", unit after h_txt
    QLineEdit* d_txt = nullptr;  // d, distance to the adjacent building, m; categories 2 and 3
    QLabel* d_label = nullptr;   // "d", caption of d_txt
    QLabel* a_label = nullptr;   // "a", caption of a_txt
    QLineEdit* a_txt = nullptr;  // a, size of the exclusion area, m; category 4
    QLabel* h2_label = nullptr;  // "h'", caption of h2_txt
    QLineEdit* h2_txt = nullptr; // h', height of the adjacent building, m; category 3
    QLabel* h_label = nullptr;   // "h", caption of h_txt
    QLineEdit* h_txt = nullptr;  // h, height of the centre of radiation, m; never disabled

    // Directivity page, in the order the controls are added (the first lies on top).
    QGroupBox* groupBox1 = nullptr;       // "Input parameters": beamwidth, side lobe, tilt
    PictureBox* pictureBox1 = nullptr;    // antenna pattern sketch: dir1.bmp, dir2.bmp for 2 and 3
    WrappingRadioButton* dir_3 = nullptr; // antenna 3: high-gain "pencil" beam
    WrappingRadioButton* dir_2 = nullptr; // antenna 2: broad coverage (omnidirectional or sector)
    QRadioButton* dir_1 = nullptr;        // antenna 1: "Half-wave dipole"
    QLabel* label2 = nullptr;             // heading "Choose directivity category:"
    // Inside groupBox1.
    QLabel* label16 = nullptr;         // "[dB]", unit after Asl_txt
    QLabel* label15 = nullptr;         // "[deg]", unit after Alpha_txt
    QLabel* label14 = nullptr;         // "[deg]", unit after Obw_txt
    QLineEdit* Alpha_txt = nullptr;    // beam tilt, degrees
    QLabel* beam_tilt_label = nullptr; // "Beam tilt:", caption of Alpha_txt
    QLineEdit* Asl_txt = nullptr;      // maximum side-lobe amplitude, dB; negative, takes "-"
    QLabel* Asl_label = nullptr;       // "Maximum side-lobe amplitude ...", caption of Asl_txt
    QLineEdit* Obw_txt = nullptr;      // vertical half-power beamwidth, degrees
    QLabel* bw_label = nullptr;        // "Vertical half-power beamwidth:", caption of Obw_txt

    // Result page, in the order the controls are added (the first lies on top).
    QLabel* label19 = nullptr;      // "[W]", unit after textBox2
    QLabel* label18 = nullptr;      // "[W]", unit after textBox1
    QLabel* label17 = nullptr;      // caption "EIRP:", 18 pt bold
    QLineEdit* textBox2 = nullptr;  // occupational EIRP threshold, W; read-only, empty at start
    QLineEdit* textBox1 = nullptr;  // general-public EIRP threshold, W; read-only, empty at start
    QLabel* label6 = nullptr;       // "Occupational", caption of textBox2
    QLabel* label5 = nullptr;       // "General public", caption of textBox1
    QPushButton* button1 = nullptr; // "Show results": runs the press
    QFont resultFont_;              // the result boxes' font, 11.25 pt bold; smaller for long ones

    // What a press reads: the three choices and the eight number fields' texts.
    struct PressInputs {
        k52::choice selection;
        std::array<QString, k52::kFieldCount> texts;
        bool operator==(const PressInputs&) const = default;
    };
    PressInputs currentInputs() const;

    // Result page, site check and assessment report: the group below "Show results"
    // (app/site/sitecheckgroup.h), what it shows and what its buttons do
    // (app/window/form1_result.cpp).
    void buildSiteCheck(QWidget* page);
    void buildCorrectedFormulaNote(QWidget* page);
    void inputsChanged(); // a choice or a number field changed
    void eirp_txt_KeyPress(k52::KeyPressEventArgs& e);
    void updateSiteCheck();               // the verdict lines, after an edit or a press
    k52::AssessmentReport report() const; // of the last successful press
    void saveReport();                    // "Save report…": the report as a PDF
    void printReport();                   // "Print…"
    void editReportDetails();             // "Report details…"
    // The report's details, the remembered assessor and today's date read when first needed.
    k52::ReportDetails& reportDetails();

    SiteCheckGroup* siteCheck_ = nullptr;             // "Site check", below "Show results"
    QLabel* correctedFormulaNote_ = nullptr;          // under the results of a corrected cell
    std::optional<k52::ReportDetails> reportDetails_; // what the reports name; see reportDetails()
    std::optional<k52::AssessedPress> lastPress_;     // what produced the results on show
    k52::Field complyField_ = k52::Field::h_txt;      // the value the comply window showed last
    std::optional<PressInputs> pressedInputs_;        // what that press read

    // Result page, site check: the transmitter of the press added to the site
    // (app/window/form1_site.cpp), and the site window, made when first needed.
    void connectSiteTransmitter();
    void updateAddToSite(); // enabled by current results and an EIRP
    // The EIRP field as the site check reads it, with its digits as written.
    std::optional<k52::EirpAsWritten> installationEirp() const;
    // The press as a site of one transmitter, the inputs its report carries; without an EIRP
    // the transmitter's is 0 W.
    k52::Site pressSite(const k52::ReportDetails& details) const;
    SiteWindow* siteWindow(); // made on first use
    void showSiteWindow();    // "Site…"
    // "Add to site" (or "Update transmitter N" while one is edited), and "Add as new".
    void addToSite(bool asNew);
    // The transmitter "Add to site" adds, while the results are current and the EIRP reads;
    // its label as typed, perhaps empty.
    std::optional<k52::Transmitter> pressedTransmitter() const;
    // The site the press's transmitter belongs to, while it has others: the site as "Add to
    // site" leaves it (or as it is, when the transmitter is in it already), its verdict line,
    // and the transmitter's label there.
    struct PressInSite {
        k52::VerdictLine verdict;
        QString label;
    };
    std::optional<PressInSite> pressInSite() const;
    // "Open site…" made the results on show no verdict on the open site.
    void siteOpened();
    void loadTransmitter(const k52::Transmitter& t); // "Edit": the inputs back into the pages

    SiteWindow* siteWindow_ = nullptr; // "Site assessment", a window of its own
    // The last pressInSite, with the site's transmitters, the row edited and the press's
    // transmitter it was worked out from: a keystroke in "Site:" changes none of them.
    struct PressInSiteMemo {
        std::uint64_t siteChanges = 0; // the site window's count when the memo was taken
        std::optional<std::size_t> editing;
        k52::Transmitter pressed;
        std::optional<PressInSite> found;
    };
    mutable std::optional<PressInSiteMemo> pressInSiteMemo_;

    // Result page, beside "Show results" (app/window/form1_comply.cpp): "What would make it comply"
    // for the last press and the installation's EIRP.
    void buildComplyButton(QWidget* page);
    void button7_Click();           // opens the window; its chosen values go into the pages
    QPushButton* button7 = nullptr; // "What would make it comply…", while results are current
};
