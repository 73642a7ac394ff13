#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmora::harnix {
class Messages;
}
namespace velmora::harnix {
class FileTools;
}
namespace velmora::harnix {
class Registry;
}

namespace velmora::game::ui {

class Gp2EditDialog;

// What "A&dd/Edit Gp2Edit File..." works with.
struct AddExeHost {
    harnix::Messages& messages;
    harnix::FileTools& file;
    const harnix::Registry& registry; // holds the patch files' author mark
    QString workingCopy;
    QWidget* owner = nullptr;
};

// Shows the filled dialog; the program runs it modally, a test drives it directly.
using ShowGp2EditDialog = std::function<void(Gp2EditDialog&)>;

// Without an attached patch file, asks for one and attaches it when it carries the author mark;
// then shows Gp2EditDialog. Errors end in the standard error box (source "AddExe()"). An attached
// file that can no longer be read is reported and the dialog still shown, so it can be removed.
void AddExe(const AddExeHost& host, const ShowGp2EditDialog& show = {});

} // namespace velmora::game::ui
