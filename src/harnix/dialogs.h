#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velmora::harnix {

// What an open or save dialog is asked to show.
struct FileDialogRequest {
    QWidget* owner = nullptr;
    QStringList filters; // Qt filter texts, "Description (*.a *.b)", first one selected
    QString initialDir; // where the dialog starts
    QString title; // "" for the platform's default title
    QString defaultName;
    QString defaultSuffix; // save only: appended when the typed name has none
};

// Open, save and folder dialogs. The program shows real ones; tests answer from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Each returns "" when the user cancels.
    virtual QString openFile(const FileDialogRequest& request) = 0;
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    // startDir: the folder the picker shows first.
    virtual QString browseFolder(const QString& title, QWidget* owner, const QString& startDir) = 0;
};

} // namespace velmora::harnix
