// The file manager pane inside the main window: where it sits, the commands of its pop-up menu and
// which track commands its selection allows.
#include "app/main_window.h"
#include "app/menu_caption.h"

#include "app/shell_styles.h"
#include "harnix/messages.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace velmora::app {

namespace {

// An entry of "Put into Slot": "&3 - Monza", "1&0 - Empty", the track's name as the tree shows it;
// the digits 1-9 and 0 choose slots 1-10.
QString slotEntryText(int slot, const season::ui::SeasonTree& tree)
{
    QString number = QString::number(slot);
    QString shown = QStringLiteral("Empty");
    const QString prefix = number + QStringLiteral(". ");
    if (const QTreeWidgetItem* node = tree.slotNode(slot); node != nullptr && node->childCount() > 0)
        shown = node->text(0).startsWith(prefix) ? node->text(0).mid(prefix.size()) : node->text(0);
    if (slot <= 10)
        number.insert(number.size() - 1, QLatin1Char('&'));
    return number + QStringLiteral(" - ") + menuCaption(shown);
}

} // namespace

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

    // "Put into Slot": the selected item into the slot chosen, as a drag of it onto that slot's
    // node; the entries name the slots as the tree shows them when the pop-up opens. (Not from the
    // season file: its reads let events run, which a menu on its way up must not.)
    QMenu* slotMenu = menuEntry(MenuEntry::PutIntoSlot)->menu();
    for (int slot = 1; slot <= 16; ++slot) {
        QAction* entry = slotMenu->addAction(slotEntryText(slot, *m_tree));
        entry->setObjectName(QStringLiteral("mnuPutIntoSlot_%1").arg(slot));
        connect(entry, &QAction::triggered, this, [this, slot] {
            m_treeCommands->putIntoSlot(m_filePane->selectedKey(), m_filePane->FilePanelKind(), slot);
        });
    }
    connect(m_popup, &QMenu::aboutToShow, this, [this, slotMenu] {
        const QList<QAction*> entries = slotMenu->actions();
        for (int slot = 1; slot <= entries.size(); ++slot)
            entries.at(slot - 1)->setText(slotEntryText(slot, *m_tree));
    });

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
    m_gate.set(menuEntry(MenuEntry::PutIntoSlot), CommandGate::Selection, track); // the tree takes tracks
    // The two "Player Car Setup" submenus.
    for (MenuEntry setup : { MenuEntry::SetupMenu, MenuEntry::PopupSetupMenu })
        m_gate.set(menuEntry(setup), CommandGate::Selection, track);
}

} // namespace velmora::app
