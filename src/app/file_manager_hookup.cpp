// The file manager pane inside the main window: where it sits, the commands of its pop-up menu and
// which track commands its selection allows.
#include "app/main_window.h"
#include "namespaces.h"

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
    m_filePane = new FileManagerPane(FileManagerShared { m_state.messages, m_state.file, m_state.CurrentDir,
                                         m_state.SuppressDriveListing, m_state.ProgramDir },
        m_fileManager);
    auto* layout = new QVBoxLayout(m_fileManager);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_filePane);
    m_filePane->setPopupMenu(m_popup);
    setRaisedToolbar(m_filePane->Toolbar2());

    connect(m_filePane, &FileManagerPane::viewRequested, this, [this](int index) {
        runGuarded(m_state.messages, QStringLiteral("mnuView_Click()"), [this, index] { mnuView_Click(index); });
    });
    connect(m_filePane, &FileManagerPane::commandStateChanged, this, [this] { applyFileCommands(); });
    // The selection rule of the track commands holds on the File Manager page only.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { applyFileCommands(); });
    connect(m_filePane, &FileManagerPane::setupStateChanged, this, [this](bool hasSetup) {
        for (const char* name :
            { "mnuEditQSetup", "mnuEditRSetup", "mnuRemove", "mnuEditQSetup2", "mnuEditRSetup2", "mnuRemove2" })
            m_gate.set(menuEntry(QString::fromLatin1(name)), CommandGate::Selection, hasSetup);
    });
    // "&Random Season" needs more than 15 tracks in the folder listed.
    connect(m_filePane, &FileManagerPane::trackCountChanged, this,
        [this](int count) { m_gate.set(menuEntry(QStringLiteral("mnuRand")), CommandGate::Selection, count > 15); });
    m_gate.set(menuEntry(QStringLiteral("mnuRand")), CommandGate::Selection, false);

    QAction* editTrack = menuEntry(QStringLiteral("mnuOpenFile"));
    connect(editTrack, &QAction::triggered, this,
        [this, editTrack] { m_filePane->editTrack(editTrack->data().toString()); });
    QAction* rename = menuEntry(QStringLiteral("mnuRename"));
    connect(rename, &QAction::triggered, this, [this] { m_filePane->startRename(); });
    QAction* remove = menuEntry(QStringLiteral("mnuDeleteFile"));
    connect(remove, &QAction::triggered, this, [this] { m_filePane->deleteSelected(); });
    for (QAction* entry : { editTrack, rename, remove })
        m_gate.set(entry, CommandGate::Connected, true);

    applyFileCommands();
}

void MainWindow::applyFileCommands()
{
    const bool track = m_filePane->commandState() == FileManagerPane::TrackCommands;
    // The Track Data page works on its slot's track, so there the file list's selection has no say.
    const bool elsewhere = m_tabs->count() > 0 && m_tabs->currentIndex() != FileManagerPage;
    for (const char* name : { "mnuJamCheck2", "mnuTrackSettings", "mnuBackup" })
        m_gate.set(menuEntry(QString::fromLatin1(name)), CommandGate::Selection, track || elsewhere);
    for (const char* key : { "JamCheck", "Setup", "Backup" })
        m_gate.set(toolbarButton(QString::fromLatin1(key)), CommandGate::Selection, track || elsewhere);
    m_gate.set(menuEntry(QStringLiteral("mnuToolUninstall")), CommandGate::Selection, track);
    m_gate.set(menuEntry(QStringLiteral("mnuCCCarSetup")), CommandGate::Selection, track);
    for (const char* menu : { "mnuPCS", "mnuSetup" }) {
        if (auto* setup = findChild<QMenu*>(QString::fromLatin1(menu)))
            m_gate.set(setup->menuAction(), CommandGate::Selection, track);
    }
}

} // namespace velmora::app
