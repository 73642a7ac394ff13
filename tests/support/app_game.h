#pragma once

#include "support/app_fixture.h"

#include "app/command_gate.h"
#include "app/main_window.h"
#include "game/ui/misc_settings_page.h"
#include "sample/sample_installation.h"

#include <QAction>
#include <QList>
#include <QPushButton>
#include <QString>

namespace velmora::test {

// A small game folder in the fixture's scratch folder: the sample's gp2.exe of that edition and
// its circuits, without a state file.
inline QString writeGame(const AppFixture& app, const QString& name, int edition = 2)
{
    QString dir = app.scratch(name);
    sample::SampleInstallationOptions options;
    options.edition = edition;
    options.withStateFile = false;
    writeSampleInstallation(dir, options);
    return dir;
}

// Whether the game-directory rule lets each of the game commands through.
inline QList<bool> gameCommandsAllowed(app::MainWindow& window)
{
    QList<QObject*> entries;
    for (app::ToolbarButton button :
        { app::ToolbarButton::Import, app::ToolbarButton::Export, app::ToolbarButton::JamCheck })
        entries << window.toolbarButton(button);
    for (app::MenuEntry entry : { app::MenuEntry::ImportData, app::MenuEntry::ExportData, app::MenuEntry::PopupJamCheck,
             app::MenuEntry::JamCheck })
        entries << window.menuEntry(entry);
    entries << window.miscSettingsPage()->exportButton() << window.miscSettingsPage()->importButton();
    QList<bool> allowed;
    for (QObject* entry : entries)
        allowed << window.gate().allows(entry, app::CommandGate::Game);
    return allowed;
}

} // namespace velmora::test
