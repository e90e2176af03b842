// SPDX-License-Identifier: Apache-2.0
#pragma once

// The report (app/report/): the press's assessment report as a document (this header), its
// record sections (recordsections.h) and pages (reportpages.h), the details and their dialog
// (reportdetails.h, reportdetailsdialog.h), the PDF's metadata and attached inputs (pdfinfo.h,
// pdfattachment.h, reportinputs.h), reading a report back and checking it (reportreading.h,
// reportverify.h), and the checked writer every saved file goes through (checkedfile.h).

#include "app/report/reportdetails.h"
#include "app/report/reportpages.h"
#include "calc/field.h"
#include "calc/linkbudget.h"
#include "calc/pressrecord.h"
#include "calc/resultformat.h"
#include "calc/verdict.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QPrinter;
class QProgressDialog;
class QTextDocument;
class QWidget;

namespace k52 {

// A sketch as a page showed it; a null image when the file could not be read.
struct ShownSketch {
    QString fileName;
    QImage image;
};

// Everything the report says about one successful press, captured when it happened, so that
// later edits of the fields do not change what the report describes.
struct AssessedPress {
    PressRecord record;
    QDateTime pressedAt;
    RegionalSymbols symbols; // the results were shown with these
    QString frequencyRange;  // the range's caption, "400 - 2 000 MHz"
    QString accessibility;   // the category's full description
    QString directivity;     // the antenna's caption
    ShownSketch accessibilitySketch;
    ShownSketch directivitySketch;
    // The number fields' texts as typed, by k52::Field; empty for a value known only as read.
    std::array<QString, kFieldCount> enteredTexts = {};
};

// A press as its report states it, its record's choices worded as the window words them: the
// range's and the antenna's captions from `ranges` and `antennas`, the accessibility category's
// description from the window's texts.
AssessedPress assessedPress(PressRecord record, const QDateTime& pressedAt,
                            const RegionalSymbols& symbols, const std::array<QString, 3>& ranges,
                            const std::array<QString, 3>& antennas, ShownSketch accessibilitySketch,
                            ShownSketch directivitySketch,
                            const std::array<QString, kFieldCount>& enteredTexts);

// What the site check held when the report was made.
struct SiteEntry {
    QString site;
    QString eirpText;
    std::optional<EirpBudget> budget = std::nullopt; // what the EIRP was worked out from, if it was
    QString transmitter = {}; // the transmitter's label; empty when none was given
    // The verdict of the site the transmitter belongs to, while the site has others.
    std::optional<VerdictLine> siteVerdict = {};
    // The value "What would make it comply" showed last; the report charts it (headroomChart).
    Field chartField = Field::h_txt;
};

// A transmitter's verdict line where the site's stands beside it: "This transmitter, general
// public: compliant (...)".
VerdictLine thisTransmitters(const VerdictLine& line);

// The report as a document that pages onto A4 portrait, black text only: its sections below,
// in this order, with the report's details after the header and the method after the
// candidates (app/report/recordsections.h), then a note on what the thresholds mean and the
// sign-off. With `inputs` (the site document the report is made from), the sign-off page names them
// (inputsSection).
std::unique_ptr<QTextDocument> assessmentDocument(const AssessedPress& press, const SiteEntry& site,
                                                  const ReportDetails& details = {},
                                                  const QByteArray& inputs = {});

// The report's sections, each a piece of HTML set with the report's style sheet.
extern const QString kReportStyleSheet;
// The title, then the site, the moment of the press and the program.
QString headerSection(const AssessedPress& press, const SiteEntry& site);
// The frequency range, the precise frequency where one was entered, and the two categories.
QString selectionSection(const AssessedPress& press);
// Each value the formula used, as entered and as the formula took it.
QString valuesSection(const AssessedPress& press);
// The two sketches the pages showed; their images are the document's, added by
// addSketchImages, one for each sketch file however many presses show it. The images drawn for
// print, by their resource's name, so that each is drawn once for a report of many pieces and
// its PDF holds it once.
QString sketchesSection(const AssessedPress& press);
using PrintedSketches = std::map<QUrl, QImage>;
void addSketchImages(QTextDocument& document, const AssessedPress& press, PrintedSketches& printed);
// The two candidates, which of them set the thresholds, and the corrected cell's note.
QString candidatesSection(const AssessedPress& press);
// The general-public and occupational thresholds.
QString thresholdsSection(const AssessedPress& press);
// The installation's EIRP and its verdicts, and the site's beside them while it has other
// transmitters; empty when no EIRP was entered. A site report heads each transmitter's own
// "This transmitter".
QString siteCheckSection(const AssessedPress& press, const SiteEntry& site,
                         const QString& heading = QStringLiteral("Site check"));

// What a press's report states of the press, in the order both reports give it: the selection,
// the values, the sketches, the candidates, the method, the thresholds and the site check under
// `heading`.
QString pressSections(const AssessedPress& press, const SiteEntry& site,
                      const QString& heading = QStringLiteral("Site check"));

// How far the installation's EIRP is from each threshold as shown (eirpHeadroom), after the site
// check; empty without an EIRP that reads, and for a transmitter of a site with others, whose
// room the site's report gives.
QString headroomSection(const AssessedPress& press, const SiteEntry& site);
// Under the headroom, the chart of "What would make it comply" for the site's chartField, or h
// when the cell does not use it (the cell's first value when it has no h), captioned with the
// value and both groups' sets in words; empty where headroomSection is. Its image is the
// document's, added by addHeadroomChart at a size for print.
QString headroomChartSection(const AssessedPress& press, const SiteEntry& site);
void addHeadroomChart(QTextDocument& document, const AssessedPress& press, const SiteEntry& site);

// The note that closes a report: what the thresholds mean.
QString methodNoteSection();

// A document of the report's font and style sheet (or the one given) holding the HTML, titled:
// the title of the PDF it makes, which setHtml alone would clear.
std::unique_ptr<QTextDocument> reportDocument(const QString& title, const QString& html,
                                              const QString& styleSheet = kReportStyleSheet);

// "k52-assessment-<site>-<YYYYMMDD-HHMM>.pdf", the site reduced to letters, digits and single
// hyphens, or without it when nothing is left.
QString defaultReportFileName(const QString& site, const QDateTime& pressedAt);

// The report ready to be paged: its text in pieces (paintPages), the first of which carries the
// PDF's document information (setDocumentInfo), and the lines every page carries. Paging uses
// the pieces up: a report makes one PDF or one print job.
struct AssessmentReport {
    ReportPieces pieces;
    RunningLines lines;
    QByteArray inputs; // the site document attached to the PDF; none when empty
};

// The document of assessmentDocument, one piece; in the running footer the site, the date and
// time of the press and the page number.
AssessmentReport assessmentReport(const AssessedPress& press, const SiteEntry& site,
                                  const ReportDetails& details = {}, const QByteArray& inputs = {});

// The pages of the report: A4 portrait with margins of 20 mm at the sides, 18 mm above and
// 15 mm below.
QPageLayout reportPageLayout();

// The report as the bytes of a PDF on pages of the layout, rendered completely in memory, with
// its inputs attached; empty when `progress` stopped it or when the inputs cannot be attached.
QByteArray reportPdf(AssessmentReport report, const QPageLayout& layout = reportPageLayout(),
                     const PageProgress& progress = {});

// A report made in steps for a window: once it has taken two seconds, a progress dialog, modal
// so that nothing else takes input meanwhile, counts the steps (each piece laid out, each page
// painted) and can cancel; only then are the window's events handled between steps. A report
// large enough to take a second or more shows the dialog from the start.
class ReportProgress {
public:
    ReportProgress(QWidget* parent, const ReportPieces& pieces);
    ~ReportProgress();
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    bool operator()(int step, int steps);
    bool cancelled() const { return cancelled_; }

private:
    void showDialog(int steps);

    QWidget* parent_;
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};

// Writes the report as a PDF at `path`, whole or not at all (writeFileChecked). Returns the
// system's reason of a failure, or an empty string; with a window, painted in steps
// (ReportProgress), and nothing written when the user cancels.
QString saveReportPdf(AssessmentReport report, const QString& path,
                      const QPageLayout& layout = reportPageLayout(), QWidget* window = nullptr);

// Whether the printer the print dialog set up writes a PDF file rather than printing: that file
// is then written by saveReportPdf, on the printer's pages.
bool printsToFile(const QPrinter& printer);

// Prints the report on a printer the caller has set up, as a job named as its PDF is titled;
// false when printing failed. A cancelled `progress` aborts the print job.
bool printReport(AssessmentReport report, QPrinter& printer, const PageProgress& progress = {});

// Makes, and saves or prints, a report through `make`; a report too large for the memory left
// gives a message instead, and what the window holds (the press, the site) stays as it was,
// the report being made from copies of it.
void makeReport(QWidget* parent, const std::function<void()>& make);

// "The report could not be saved: " and the reason.
QString reportNotSavedMessage(const QString& reason);

// Asks where to save a report as a PDF, in a dialog of the title given starting from the
// suggested path, then makes the report (makeReport) and writes it there; a failure shows its
// message.
void saveReportWithDialog(QWidget* parent, const QString& title, const QString& suggested,
                          const std::function<AssessmentReport()>& report);

// "Print…": asks for an A4 printer, then prints the document there, or writes the PDF file the
// dialog chose; a failure shows its message.
void printWithDialog(QWidget* parent, AssessmentReport report);

} // namespace k52
