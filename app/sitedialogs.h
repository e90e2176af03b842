// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace k52 {

// The site window's dialogs, each replaceable so that tests can answer them.

enum class SiteFileDialog {
    open,      // "Open site": an existing .k52site file
    save,      // "Save site": a .k52site file, asking before replacing one
    exportCsv, // "Export CSV": a .csv file, asking before replacing one
    report,    // "Save site report": a .pdf file, asking before replacing one
};

// Asks for a file, starting from the suggested path; empty when cancelled. A name without a
// suffix gets the dialog's own.
QString askSiteFileName(QWidget* parent, SiteFileDialog kind, const QString& suggested);

using SiteFileNameAsker =
    std::function<QString(QWidget* parent, SiteFileDialog kind, const QString& suggested)>;
SiteFileNameAsker setSiteFileNameAsker(SiteFileNameAsker asker);

enum class UnsavedChangesAnswer { save, discard, cancel };

// "The site has unsaved changes": Save, Discard or Cancel; closing the dialog cancels.
UnsavedChangesAnswer askAboutUnsavedChanges(QWidget* parent, const QString& site);

using UnsavedChangesAsker =
    std::function<UnsavedChangesAnswer(QWidget* parent, const QString& site)>;
UnsavedChangesAsker setUnsavedChangesAsker(UnsavedChangesAsker asker);

} // namespace k52
