/*
 * Asks the user for file and folder paths with modal Qt dialogs. Opening and saving share one
 * routine and differ only in the accept mode they pass, while choosing a folder goes straight to
 * Qt's static call. A cancelled dialog gives an empty string.
 */
#include "controls/qt_dialogs.h"

#include <QFileDialog>

namespace velmora::controls {

namespace {

QString runFileDialog(const harnix::FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(request.owner, request.title, request.initialDir);
    dialog.setAcceptMode(mode);
    // Opening takes only a file that exists; saving also takes a name not yet on disk.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Replacing a file is the caller's question, not the dialog's.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.filters);
    if (!request.filters.isEmpty())
        dialog.selectNameFilter(request.filters.first());
    // With the suffix "txt", a typed "lap" comes back as "lap.txt".
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.defaultName.isEmpty())
        dialog.selectFile(request.defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString QtDialogs::openFile(const harnix::FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(const harnix::FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

QString QtDialogs::browseFolder(const QString& title, QWidget* owner, const QString& startDir)
{
    return QFileDialog::getExistingDirectory(owner, title, startDir, QFileDialog::ShowDirsOnly);
}

} // namespace velmora::controls
