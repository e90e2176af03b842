// SPDX-License-Identifier: Apache-2.0
#pragma once

// The site (app/site/): this window and its table model, the assessment of each transmitter and
// of the site (siteassessment.h), the site file (sitefile.h), the site report (sitereport.h) and
// the Result page's site check group (sitecheckgroup.h).
//
// "Site assessment": the open site's transmitters, one row each with the thresholds the core
// computes from their inputs, the site's sums and verdicts, and the site's files. Non-modal,
// beside the calculator, which adds and edits the transmitters.

#include "app/report/assessmentreport.h"
#include "app/site/siteassessment.h"
#include "app/site/sitefile.h"
#include "app/site/sitereport.h"
#include "app/site/sitetablemodel.h"
#include "app/window/dialogs.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class ElidedLabel;
class QLabel;
class QPushButton;
class QTableView;
class VerdictLabel;

// "The site has unsaved changes": Save, Discard or Cancel; closing the box cancels.
k52::Question unsavedChangesQuestion(const QString& site);

class SiteWindow : public QWidget {
    Q_OBJECT

public:
    using Captions = k52::SiteCaptions;

    // The sketch folders are where the site report finds the sketches.
    SiteWindow(const Captions& captions, const QStringList& sketchFolders,
               QWidget* parent = nullptr);

    const k52::Site& site() const { return model_->site(); }
    const k52::SiteAssessment& assessment() const { return model_->assessment(); }
    std::uint64_t siteChanges() const { return model_->changes(); }
    // The site's name follows the calculator's "Site:" field; not a change to undo.
    void setSiteName(const QString& name);
    // Appends the transmitter, or replaces the one being edited unless asked to add it as new.
    void addTransmitter(k52::Transmitter transmitter, bool asNew = false);
    // The number "Transmitter N" takes for a transmitter without a label: the first not in use.
    QString defaultLabel() const;
    // The row whose inputs were loaded into the calculator by "Edit", if any.
    std::optional<std::size_t> editing() const { return editing_; }
    // The next "Add to site" appends again.
    void cancelEditing();
    // Every change since the site was opened or saved can be undone, newest first, and redone.
    void undo();
    void redo();

    bool hasUnsavedChanges() const;
    // Asks to save unsaved changes, and saves them when told to; false when the user cancels or
    // the save fails, so that nothing is lost.
    bool settleUnsavedChanges();
    // Opens a site file in place of the open site; on failure a message names the file and what
    // is wrong, and the open site stays as it was.
    bool openFile(const QString& path);
    bool saveFile(const QString& path);
    QString filePath() const { return filePath_; }

signals:
    // "Edit": the calculator loads the inputs into its pages.
    void editRequested(const k52::Transmitter& transmitter);
    // An opened file named the site.
    void siteNameLoaded(const QString& name);
    void siteChanged();
    // A row was loaded for editing, or the edit ended (done, cancelled, or the row gone): the
    // row being edited, if any.
    void editingChanged(std::optional<std::size_t> row);

private:
    void buildShortcuts();
    void change(k52::SiteEdit edit);
    void undoOrRedo(std::vector<k52::SiteEdit>& from, std::vector<k52::SiteEdit>& to);
    void setEditing(std::optional<std::size_t> row);
    std::size_t changedRow(const k52::SiteEdit& edit) const;
    void showSite();
    void showSiteName();
    void showSums();
    void showEditing();
    void updateSpan(std::size_t row);
    void updateButtons();
    std::optional<std::size_t> selectedRow() const;
    void selectRow(std::size_t row);
    void edit();
    // "What would make it comply…" for the selected transmitter alone; a value chosen there
    // loads its inputs into the calculator with that value, as "Edit" does.
    void showComply();
    void remove();
    void move(int by);
    void open();
    bool save();
    void exportCsv();
    k52::AssessmentReport report() const;
    void editDetails(); // "Report details…": the site's, with the user's assessor
    void saveReport();
    void print();
    QString suggestedPath(const QString& suffix) const;

    Captions captions_;
    QStringList sketchFolders_;
    SiteTableModel* model_ = nullptr;    // the open site, its assessment and its table
    k52::Site savedSite_;                // as last opened or saved
    std::vector<k52::SiteEdit> undo_;    // what takes each change back, the last one last
    std::vector<k52::SiteEdit> redo_;    // what makes each undone change again
    std::optional<std::size_t> editing_; // the row loaded into the calculator by "Edit"
    QString filePath_;                   // the file last opened or saved
    k52::SiteChartChoice chartChoice_;   // the transmitter and value last shown for complying

    ElidedLabel* siteLabel_ = nullptr;      // "Site: <name>"
    QTableView* table_ = nullptr;           // "Transmitters", one row each
    QLabel* correctedLabel_ = nullptr;      // what the mark of a corrected formula cell means
    ElidedLabel* editingLabel_ = nullptr;   // which row "Add to site" replaces
    QLabel* reportLabel_ = nullptr;         // the report a site was opened from
    VerdictLabel* publicVerdict_ = nullptr; // the site's general-public verdict
    VerdictLabel* occupationalVerdict_ = nullptr;
    QPushButton* editButton_ = nullptr;    // "Edit"
    QPushButton* complyButton_ = nullptr;  // "What would make it comply…"
    QPushButton* removeButton_ = nullptr;  // "Remove"
    QPushButton* upButton_ = nullptr;      // "Move up"
    QPushButton* downButton_ = nullptr;    // "Move down"
    QPushButton* openButton_ = nullptr;    // "Open site…"
    QPushButton* saveButton_ = nullptr;    // "Save site…"
    QPushButton* exportButton_ = nullptr;  // "Export CSV…"
    QPushButton* detailsButton_ = nullptr; // "Report details…"
    QPushButton* reportButton_ = nullptr;  // "Save site report…"
    QPushButton* printButton_ = nullptr;   // "Print…"
};
