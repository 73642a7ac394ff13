#pragma once

#include "harnix/dialogs.h"
#include "namespaces.h"

#include <QString>

namespace velmora::test {

// Cancels every file and folder dialog, for code that must never need one.
class NoDialogs final : public Dialogs {
public:
    QString openFile(const FileDialogRequest& /*request*/) override { return {}; }
    QString saveFile(const FileDialogRequest& /*request*/) override { return {}; }
    QString browseFolder(const QString& /*title*/, QWidget* /*owner*/, const QString& /*startDir*/) override
    {
        return {};
    }
};

} // namespace velmora::test
