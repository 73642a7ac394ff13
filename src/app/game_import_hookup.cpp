/*
 * Brings data from the game into the season, either through the import dialog or through the Misc
 * page's two buttons, which transfer just the settings, in either direction. The dialog reports
 * back through a callback that refreshes the window from the working copy. The button transfers
 * run guarded, reload the Misc page afterwards and tell the user when gp2.exe was left out.
 */
#include "app/game_import_hookup.h"

#include "app/main_window.h"
#include "game/game_install.h"
#include "game/ui/misc_settings_page.h"
#include "harnix/messages.h"
#include "season/profile.h"
#include "workflow/settings_transfer.h"
#include "workflow/ui/import_dialog.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace velmora::app {

namespace {

void afterImport(MainWindow& window, const workflow::ImportResult& result)
{
    AppState& state = window.state();
    // Version 0 stands for no known edition; the panel then keeps its text.
    if (result.exeVersion != 0)
        window.statusPanel(2)->setText(game::editionStatusText(result.exeVersion));
    window.showAids(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Aids"), state.document.workingCopy()));
    // The Misc page first: reloading the tree may switch pages, and a page switch stores the Misc
    // page over the settings just imported.
    window.LoadMiscData();
    window.LoadSeason();
    window.showReport(importReport(result, state.game.gp2Dir));
}

// A transfer that could not reach gp2.exe says so instead of passing for a whole one.
void tellWhatWasLeft(harnix::Messages& messages, const workflow::SettingsTransfer& done)
{
    if (done.gp2Exe)
        return;
    messages.information(QStringLiteral("The settings in gp2.exe were not transferred.") + QLatin1Char('\n')
        + game::unknownEditionText());
}

void exportSettingsToGame(MainWindow& window)
{
    AppState& state = window.state();
    runGuarded(state.messages, QStringLiteral("cmdExportSettings_Click()"), [&window, &state] {
        // exportSettings reads the working copy, so the values on the page must be stored there
        // first or the game would get the previous ones.
        window.SaveMiscData();
        const workflow::SettingsTransfer done = workflow::exportSettings(state.game, state.document.workingCopy(),
            state.document.documentName(), game::RestoreLimits::fromRegistry(state.registry));
        window.LoadMiscData();
        window.showReport(settingsExportReport(done, state.game.gp2Dir));
        tellWhatWasLeft(state.messages, done);
    });
}

void importSettingsFromGame(MainWindow& window)
{
    AppState& state = window.state();
    runGuarded(state.messages, QStringLiteral("cmdImportSettings_Click()"), [&window, &state] {
        // The import fills the working copy and the page is then loaded from it. Storing the page
        // in between would put its old values over the imported ones.
        const workflow::SettingsTransfer done = workflow::importSettings(state.game, state.document.workingCopy());
        window.LoadMiscData();
        tellWhatWasLeft(state.messages, done);
    });
}

} // namespace

GameImportCommand::GameImportCommand(MainWindow& window)
    : QObject(&window)
    , m_window(window)
{
}

void GameImportCommand::showDialog()
{
    m_window.writeBack();
    // Null before the first request and again after unloadDialog, since a QPointer clears itself
    // when its object is deleted.
    if (m_dialog == nullptr) {
        AppState& state = m_window.state();
        MainWindow& window = m_window;
        // The callback outlives this call, so it refers to the main window itself, which as the
        // dialog's parent lives longer than the dialog.
        m_dialog = new workflow::ui::ImportDialog(
            workflow::ui::ImportDialogHost { state.messages, state.game, state.document,
                [&window](const workflow::ImportResult& result) { afterImport(window, result); } },
            &m_window);
    }
    m_dialog->open();
}

void GameImportCommand::unloadDialog()
{
    // Never shown at this point: the dialog is modal, so New cannot run while it is up.
    delete m_dialog;
}

GameImportCommand* hookUpGameImport(MainWindow& window)
{
    auto* command = new GameImportCommand(window);
    for (QAction* entry : { window.menuEntry(MenuEntry::ImportData), window.toolbarButton(ToolbarButton::Import) })
        QObject::connect(entry, &QAction::triggered, command, &GameImportCommand::showDialog);
    // The buttons belong to the Misc page, so their wiring is handed over as a callback that
    // receives the page. The window is the context object, which ends the connections when it is
    // destroyed.
    window.whenMiscSettingsPageMade([&window](game::ui::MiscSettingsPage& misc) {
        QObject::connect(
            misc.exportButton(), &QPushButton::clicked, &window, [&window] { exportSettingsToGame(window); });
        QObject::connect(
            misc.importButton(), &QPushButton::clicked, &window, [&window] { importSettingsFromGame(window); });
    });
    return command;
}

} // namespace velmora::app
