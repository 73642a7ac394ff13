#pragma once

#include "harnix/dialogs.h"

namespace velmora::controls {

// The real dialogs (QFileDialog). Needs a QApplication.
class QtDialogs final : public harnix::Dialogs {
public:
    QString openFile(const harnix::FileDialogRequest& request) override;
    QString saveFile(const harnix::FileDialogRequest& request) override;
    QString browseFolder(const QString& title, QWidget* owner, const QString& startDir) override;
};

} // namespace velmora::controls
