/*
 * Makes sure the season's working copy names a Gp2Edit patch file, asking for one if needed, and
 * then opens the dialog on it. Cancelling, picking an invalid file or an error while attaching
 * ends the command before the dialog is made.
 */
#include "game/ui/add_exe.h"

#include "game/gp2edit_patch.h"
#include "game/ui/gp2edit_dialog.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "season/profile.h"
#include "season/season_value.h"

namespace velmora::game::ui {

namespace {

const QString kSource = QStringLiteral("AddExe()");

// Attaches a patch file when none is; false when there is none to show.
bool attachPatchFile(const AddExeHost& host)
{
    if (!season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), host.workingCopy).isEmpty())
        return true;
    const QString path = host.file.ShowOpen(QStringLiteral("Gp2Edit exe patch file (*.exe)|*.exe|All Files (*.*)|*.*|"),
        host.owner, QString(), QStringLiteral("Gp2Edit Dos Patch File"), QString());
    if (path.isEmpty())
        return false;
    if (!isGp2EditPatchFile(path, gp2EditSignature(host.registry))) {
        host.messages.information(QStringLiteral("This is not a valid Gp2Edit Dos Patch file."));
        return false;
    }
    // A marked file too short for its section table is refused before anything is stored.
    readGp2EditSections(path);
    season::requireSeasonValue(path, path);
    season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), path, host.workingCopy);
    return true;
}

} // namespace

void AddExe(const AddExeHost& host, const ShowGp2EditDialog& show)
{
    // Stays false when the attaching throws, so an error already reported does not lead on to the
    // dialog.
    bool attached = false;
    runGuarded(host.messages, kSource, [&] { attached = attachPatchFile(host); });
    if (!attached)
        return;

    Gp2EditDialog dialog(host.messages, host.workingCopy, host.owner);
    // Caught apart from the attaching, so that a failed load does not skip the dialog below.
    try {
        dialog.load();
    } catch (const harnix::RuntimeError& error) {
        showError(host.messages, kSource, error);
    }
    if (show)
        show(dialog);
    else
        dialog.exec();
}

} // namespace velmora::game::ui
