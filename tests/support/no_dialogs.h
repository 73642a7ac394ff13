#pragma once

#include "harnix/dialogs.h"

#include <QString>

namespace velmora::test {

// Cancels every file and folder dialog, for code that must never need one.
class NoDialogs final : public harnix::Dialogs {
public:
    QString openFile(const harnix::FileDialogRequest& /*request*/) override { return {}; }
    QString saveFile(const harnix::FileDialogRequest& /*request*/) override { return {}; }
    QString browseFolder(const QString& /*title*/, QWidget* /*owner*/, const QString& /*startDir*/) override
    {
        return {};
    }
};

} // namespace velmora::test
