#pragma once

#include "harnix/dialogs.h"
#include "namespaces.h"

namespace velmora::controls {

// The real dialogs (QFileDialog). Needs a QApplication.
class QtDialogs final : public Dialogs {
public:
    QString openFile(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QString browseFolder(const QString& title, QWidget* owner, const QString& startDir) override;
};

} // namespace velmora::controls
