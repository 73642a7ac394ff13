/*
 * Lists the restore points of the game folder when the menu entry is triggered, lets the user work
 * with them in a modal dialog, then shows its report and detects the edition again. The folder is
 * read from the window's state at each trigger, so a changed folder needs no new hookup.
 */
#include "app/restore_hookup.h"

#include "app/main_window.h"
#include "game/game_install.h"
#include "game/restore_point_store.h"
#include "game/ui/restore_dialog.h"
#include "harnix/messages.h"

#include <QAction>
#include <QDir>

namespace velmora::app {

namespace {

void showRestorePoints(MainWindow& window)
{
    AppState& state = window.state();
    std::vector<game::RestorePoint> points;
    if (!runGuarded(state.messages, QStringLiteral("mnuRestore_Click()"),
            [&] { points = game::RestorePointStore(state.game.gp2Dir).list(); }))
        return;
    if (points.empty()) {
        state.messages.information(
            QStringLiteral("There are no restore points for %1: an export makes one before it changes the game.")
                .arg(QDir::toNativeSeparators(state.game.gp2Dir)));
        return;
    }
    // The list is moved into the dialog, so the test for an empty one has to come before this.
    game::ui::RestoreDialog dialog(std::move(points), state.game.gp2Dir, state.messages, &window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    window.showReport(dialog.report());
    // The edition may have changed with gp2.exe.
    runGuarded(state.messages, QStringLiteral("mnuRestore_Click()"), [&window] { window.DetectEdition(); });
}

} // namespace

void hookUpRestore(MainWindow& window)
{
    // The window is also the context object, so the connection ends before the captured reference
    // can dangle.
    QObject::connect(window.menuEntry(MenuEntry::RestoreGameFiles), &QAction::triggered, &window,
        [&window] { showRestorePoints(window); });
}

} // namespace velmora::app
