// SPDX-License-Identifier: Apache-2.0
#pragma once

// The Result page's site check, below "Show results": the site and the installation's EIRP
// checked against the thresholds on show, the transmitter that goes into the site, the verdict
// lines and the buttons of the report and the site. The group holds and lays out its controls;
// what they show and do is decided by the window that places it (Form1, app/window/form1_result.cpp
// and app/window/form1_site.cpp), which connects to the buttons and fields.

#include "calc/verdict.h"

#include <QGroupBox>

#include <cstddef>
#include <optional>

class EirpBudgetButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class VerdictLabel;

class SiteCheckGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit SiteCheckGroup(QWidget* parent = nullptr);

    QLineEdit* siteField() const { return siteField_; }
    QLineEdit* eirpField() const { return eirpField_; }
    EirpBudgetButton* eirpBudgetButton() const { return eirpBudgetButton_; }
    QLineEdit* transmitterField() const { return transmitterField_; }
    QPushButton* addToSiteButton() const { return addToSiteButton_; }
    QPushButton* addAsNewButton() const { return addAsNewButton_; }
    QPushButton* reportDetailsButton() const { return reportDetailsButton_; }
    QPushButton* saveReportButton() const { return saveReportButton_; }
    QPushButton* printReportButton() const { return printReportButton_; }
    QPushButton* siteWindowButton() const { return siteWindowButton_; }

    // The general-public and occupational lines, and the site's line below them when the
    // transmitter's verdict is not the site's (the site has other transmitters).
    void showVerdicts(const k52::VerdictLine& generalPublic, const k52::VerdictLine& occupational,
                      const std::optional<k52::VerdictLine>& site = std::nullopt);
    // While a transmitter of the site is being edited (its row, from 0), "Add to site" updates
    // it and "Add as new" appends the inputs instead.
    void setEditing(std::optional<std::size_t> row);

    // The controls in the order Tab walks them.
    QList<QWidget*> tabOrder() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The group's own margins follow its title's font and style; the controls keep the
    // design's distance from the group's edges.
    void placeContents();
    QHBoxLayout* buttonRow();
    // The buttons at the design's width where they all fit it, else each at its own.
    void fitButtons();

    QLabel* siteLabel_ = nullptr;    // "Site:", caption of siteField_
    QLineEdit* siteField_ = nullptr; // site name or identifier for the report
    QLabel* eirpLabel_ = nullptr;    // "EIRP of the installation:", caption of eirpField_
    QLineEdit* eirpField_ = nullptr; // the installation's EIRP, W; a number field
    QLabel* eirpUnit_ = nullptr;     // "[W]", unit after eirpField_
    EirpBudgetButton* eirpBudgetButton_ = nullptr; // "…": "EIRP from transmitter power"
    QLabel* transmitterLabel_ = nullptr;           // "Transmitter:", caption of transmitterField_
    QLineEdit* transmitterField_ = nullptr;        // the transmitter's label, up to 100 characters
    QVBoxLayout* verdictLines_ = nullptr;
    VerdictLabel* publicVerdict_ = nullptr;       // general-public verdict on eirpField_
    VerdictLabel* occupationalVerdict_ = nullptr; // occupational verdict on eirpField_
    VerdictLabel* siteVerdict_ = nullptr;         // the site's, while it has other transmitters
    QPushButton* addToSiteButton_ = nullptr;      // "Add to site" / "Update transmitter N"
    QPushButton* addAsNewButton_ = nullptr;       // "Add as new", while a transmitter is edited
    QPushButton* reportDetailsButton_ = nullptr;  // "Report details…", always enabled
    QPushButton* saveReportButton_ = nullptr;     // "Save report…", while the results are current
    QPushButton* printReportButton_ = nullptr;    // "Print…", while the results are current
    QPushButton* siteWindowButton_ = nullptr;     // "Site…": shows the site window
};
