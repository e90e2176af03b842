// SPDX-License-Identifier: Apache-2.0
#include "app/sitedialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <utility>

namespace k52 {

namespace {

// Asks for file names and about unsaved changes, through two replaceable functions. Callers use
// askSiteFileName and askAboutUnsavedChanges, which forward to the function currently held; until
// a setter replaces it, that is the real Qt dialog. The held functions are shared by the whole
// program, so a replacement stays in force until it is set back.
QString showFileDialog(QWidget* parent, SiteFileDialog kind, const QString& suggested) {
    struct Kind {
        QString title;
        QString filter;
        QString suffix;
    };
    const Kind kinds[] = {
        {QStringLiteral("Open site"),
         QStringLiteral("Site files and reports (*.k52site *.pdf);;Site files (*.k52site);;"
                        "Reports (*.pdf)"),
         QStringLiteral("k52site")},
        {QStringLiteral("Save site"), QStringLiteral("Site files (*.k52site)"),
         QStringLiteral("k52site")},
        {QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")},
        {QStringLiteral("Save site report"), QStringLiteral("PDF documents (*.pdf)"),
         QStringLiteral("pdf")},
    };
    // The enum value is the index, so the entries must stay in the order of SiteFileDialog: report
    // is 3 and picks "Save site report".
    const Kind& k = kinds[static_cast<int>(kind)];
    QFileDialog dialog(parent, k.title, suggested, k.filter);
    const bool opening = kind == SiteFileDialog::open;
    dialog.setAcceptMode(opening ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(opening ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(k.suffix);
    if (!opening) {
        dialog.selectFile(suggested);
    }
    // Cancelling and an empty selection both give an empty text, which callers take as "do
    // nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

UnsavedChangesAnswer showUnsavedChangesBox(QWidget* parent, const QString& site) {
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Site assessment"),
        site.isEmpty()
            ? QStringLiteral("The site has unsaved changes. Save them?")
            : QStringLiteral("The site \"%1\" has unsaved changes. Save them?").arg(site),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText); // the site's name as typed
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedChangesAnswer::save;
    case QMessageBox::Discard:
        return UnsavedChangesAnswer::discard;
    // Closing the box or pressing Escape gives the Cancel button, which ends up here.
    default:
        return UnsavedChangesAnswer::cancel;
    }
}

// Returns a reference to the static, so that the setter can exchange what later calls use.
SiteFileNameAsker& fileNameAsker() {
    static SiteFileNameAsker current = showFileDialog;
    return current;
}

UnsavedChangesAsker& unsavedChangesAsker() {
    static UnsavedChangesAsker current = showUnsavedChangesBox;
    return current;
}

} // namespace

QString askSiteFileName(QWidget* parent, SiteFileDialog kind, const QString& suggested) {
    return fileNameAsker()(parent, kind, suggested);
}

// Returns the previous function so that the caller can put it back. An empty function must not be
// set: calling it would throw std::bad_function_call.
SiteFileNameAsker setSiteFileNameAsker(SiteFileNameAsker asker) {
    return std::exchange(fileNameAsker(), std::move(asker));
}

UnsavedChangesAnswer askAboutUnsavedChanges(QWidget* parent, const QString& site) {
    return unsavedChangesAsker()(parent, site);
}

UnsavedChangesAsker setUnsavedChangesAsker(UnsavedChangesAsker asker) {
    return std::exchange(unsavedChangesAsker(), std::move(asker));
}

} // namespace k52
