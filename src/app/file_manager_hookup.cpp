// The file manager pane inside the main window: where it sits, the commands of its pop-up menu and
// which track commands its selection allows.
#include "app/main_window.h"

#include "app/shell_styles.h"
#include "harnix/messages.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora::app {

void MainWindow::buildFileManager()
{
    m_filePane
        = new track::ui::FileManagerPane(track::ui::FileManagerShared { m_state.messages, m_state.file,
                                             m_state.currentDir, m_state.suppressDriveListing, m_state.programDir },
            m_fileManager);
    auto* layout = new QVBoxLayout(m_fileManager);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_filePane);
    m_filePane->setPopupMenu(m_popup);
    setRaisedToolbar(m_filePane->viewToolbar());

    connect(m_filePane, &track::ui::FileManagerPane::viewRequested, this, [this](track::FileView view) {
        runGuarded(m_state.messages, QStringLiteral("mnuView_Click()"), [this, view] { setFileView(view); });
    });
    connect(m_filePane, &track::ui::FileManagerPane::commandStateChanged, this, [this] { applyFileCommands(); });
    // The selection rule of the track commands holds on the File Manager page only.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { applyFileCommands(); });
    connect(m_filePane, &track::ui::FileManagerPane::setupStateChanged, this, [this](bool hasSetup) {
        for (MenuEntry entry :
            { MenuEntry::PopupEditQualSetup, MenuEntry::PopupEditRaceSetup, MenuEntry::PopupRemoveSetup,
                MenuEntry::EditQualSetup, MenuEntry::EditRaceSetup, MenuEntry::RemoveSetup })
            m_gate.set(menuEntry(entry), CommandGate::Selection, hasSetup);
    });
    // "&Random Season" needs more than 15 tracks in the folder listed.
    connect(m_filePane, &track::ui::FileManagerPane::trackCountChanged, this,
        [this](int count) { m_gate.set(menuEntry(MenuEntry::RandomSeason), CommandGate::Selection, count > 15); });
    m_gate.set(menuEntry(MenuEntry::RandomSeason), CommandGate::Selection, false);

    QAction* editTrack = menuEntry(MenuEntry::EditTrack);
    connect(editTrack, &QAction::triggered, this,
        [this, editTrack] { m_filePane->editTrack(editTrack->data().toString()); });
    connect(menuEntry(MenuEntry::Rename), &QAction::triggered, this, [this] { m_filePane->startRename(); });
    connect(menuEntry(MenuEntry::DeleteFile), &QAction::triggered, this, [this] { m_filePane->deleteSelected(); });

    applyFileCommands();
}

void MainWindow::applyFileCommands()
{
    const bool track = m_filePane->commandState() == track::ui::FileManagerPane::TrackCommands;
    // The Track Data page works on its slot's track, so there the file list's selection has no say.
    const bool elsewhere = m_tabs->count() > 0 && m_tabs->currentIndex() != FileManagerTab;
    for (MenuEntry entry : { MenuEntry::JamCheck, MenuEntry::CCSettings, MenuEntry::Backup })
        m_gate.set(menuEntry(entry), CommandGate::Selection, track || elsewhere);
    for (ToolbarButton button : { ToolbarButton::JamCheck, ToolbarButton::Setup, ToolbarButton::Backup })
        m_gate.set(toolbarButton(button), CommandGate::Selection, track || elsewhere);
    m_gate.set(menuEntry(MenuEntry::Uninstall), CommandGate::Selection, track);
    m_gate.set(menuEntry(MenuEntry::PopupCCSettings), CommandGate::Selection, track);
    // The two "Player Car Setup" submenus.
    for (MenuEntry setup : { MenuEntry::SetupMenu, MenuEntry::PopupSetupMenu })
        m_gate.set(menuEntry(setup), CommandGate::Selection, track);
}

} // namespace velmora::app
