// The main window's toolbar, menu bar and pop-up menu, built from tables.

#include "app/main_window.h"
#include "controls/help_topic.h"

#include "app/shell_styles.h"
#include "controls/theme_icon.h"
#include "game/ui/add_exe.h"
#include "harnix/messages.h"

#include <QMenuBar>
#include <QToolBar>

#include <span>

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QSize>
#include <QStyle>
#include <functional>
#include <optional>
#include <utility>

namespace velmora::app {

namespace {

// One row of kToolbar, which buildToolbar walks in order. The strings are read as Latin-1, so a
// character outside ASCII typed into a UTF-8 source would come out garbled.
struct ToolbarRow {
    const char* key; // objectName and data; nullptr for a separator
    const char* toolTip;
    // The desktop theme's icon (freedesktop names, the first the theme has), else the style's.
    const char* theme;
    // Tried after theme and before the style's icon: Import asks for "document-import", then
    // "go-previous", then takes SP_ArrowLeft.
    const char* altTheme; // nullptr for none
    QStyle::StandardPixmap icon;
    // Picks the place in m_toolbarButtons, whatever the row's position. Two rows with the same
    // value would leave just the later one reachable through toolbarButton.
    ToolbarButton button; // not read for a separator
};

// The icon and the button are fillers. The null key makes buildToolbar go on to the next row
// before it reads them, so the New button's place in m_toolbarButtons is not overwritten.
constexpr ToolbarRow kToolbarSeparator { nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase,
    ToolbarButton::New };

// Toolbar1 by position 1-23.
constexpr ToolbarRow kToolbar[] = {
    { "New", "New", "document-new", nullptr, QStyle::SP_FileIcon, ToolbarButton::New },
    { "Open", "Open", "document-open", nullptr, QStyle::SP_DialogOpenButton, ToolbarButton::Open },
    { "Save", "Save", "document-save", nullptr, QStyle::SP_DialogSaveButton, ToolbarButton::Save },
    kToolbarSeparator,
    { "Import", "Import data from Gp2", "document-import", "go-previous", QStyle::SP_ArrowLeft, ToolbarButton::Import },
    { "Export", "Export data to Gp2", "document-export", "go-next", QStyle::SP_ArrowRight, ToolbarButton::Export },
    kToolbarSeparator,
    { "Gp2Edit", "Add/Edit Gp2Edit file", "document-properties", nullptr, QStyle::SP_FileDialogContentsView,
        ToolbarButton::Gp2Edit },
    kToolbarSeparator,
    { "JamCheck", "Jam Check", "edit-find", nullptr, QStyle::SP_FileDialogInfoView, ToolbarButton::JamCheck },
    { "Setup", "CC Car Settings", "preferences-system", nullptr, QStyle::SP_FileDialogDetailedView,
        ToolbarButton::Setup },
    { "Backup", "Backup a Track", "drive-harddisk", nullptr, QStyle::SP_DriveHDIcon, ToolbarButton::Backup },
    kToolbarSeparator,
    { "Home", "Goto default track directory", "go-home", nullptr, QStyle::SP_DirHomeIcon, ToolbarButton::Home },
    { "Down", "Move track down one level", "go-down", nullptr, QStyle::SP_ArrowDown, ToolbarButton::Down },
    { "Up", "Move track up one level", "go-up", nullptr, QStyle::SP_ArrowUp, ToolbarButton::Up },
    kToolbarSeparator,
    { "Gp2", "Run Gp2", "media-playback-start", nullptr, QStyle::SP_MediaPlay, ToolbarButton::Gp2 },
    kToolbarSeparator,
    { "Help", "Help", "help-contents", nullptr, QStyle::SP_MessageBoxQuestion, ToolbarButton::Help },
    kToolbarSeparator,
    { "Exit", "Exit", "application-exit", nullptr, QStyle::SP_DialogCloseButton, ToolbarButton::Exit },
    kToolbarSeparator,
};

// Menu entries that run a toolbar button's command show its icon.
constexpr std::pair<MenuEntry, ToolbarButton> kMenuTwins[] = {
    { MenuEntry::New, ToolbarButton::New },
    { MenuEntry::Open, ToolbarButton::Open },
    { MenuEntry::Save, ToolbarButton::Save },
    { MenuEntry::ImportData, ToolbarButton::Import },
    { MenuEntry::ExportData, ToolbarButton::Export },
    { MenuEntry::Exit, ToolbarButton::Exit },
    { MenuEntry::JamCheck, ToolbarButton::JamCheck },
    { MenuEntry::CCSettings, ToolbarButton::Setup },
    { MenuEntry::Backup, ToolbarButton::Backup },
    { MenuEntry::Gp2Edit, ToolbarButton::Gp2Edit },
    { MenuEntry::Help, ToolbarButton::Help },
    { MenuEntry::PopupJamCheck, ToolbarButton::JamCheck },
    { MenuEntry::PopupCCSettings, ToolbarButton::Setup },
    { MenuEntry::PopupBackup, ToolbarButton::Backup },
};

// What a row of a menu table adds: a menu of the menu bar, a submenu of the menu open (the rows
// up to EndSubMenu go into it), an entry or a separator.
enum class RowKind { Menu, SubMenu, EndSubMenu, Entry, Separator };

// One row of a flat menu table. The nesting lies in the order of the rows: addMenuRows keeps the
// menu that is open and puts each following row into it, so moving a row can move it to another
// menu.
struct MenuRow {
    RowKind kind;
    // For an entry this name also reaches the QAction as its objectName. A separator with a null
    // name keeps an empty one.
    const char* name; // objectName; nullptr for a separator without one
    const char* caption;
    // Without a value the row is still built, but menuEntry cannot find it. Give one to each row
    // that has to be hidden, gated, connected or given an icon later.
    std::optional<MenuEntry> entry; // how the program reaches it; a submenu by its menuAction
    int shortcut; // a key combination, 0 for none
};

// Takes no MenuEntry because addMenuRows leaves a Menu row before the step that notes entries; an
// id given here would be dropped.
constexpr MenuRow barMenu(const char* name, const char* caption)
{
    return { RowKind::Menu, name, caption, std::nullopt, 0 };
}

// With an id, the submenu's menuAction is what menuEntry returns, so disabling or hiding that
// action affects the submenu as a whole. Import and Export have no id and are reached by
// objectName alone.
constexpr MenuRow subMenu(const char* name, const char* caption, std::optional<MenuEntry> id = std::nullopt)
{
    return { RowKind::SubMenu, name, caption, id, 0 };
}

// Closes the submenu. If it is left out, the rows after it, separators included, land in the
// submenu until the next SubMenu or Menu row.
constexpr MenuRow endSubMenu()
{
    return { RowKind::EndSubMenu, nullptr, nullptr, std::nullopt, 0 };
}

// The id is required, so each entry built this way can be reached through menuEntry. Use an id
// once over both tables: they fill the same array, and a second use would replace the first
// action.
constexpr MenuRow item(MenuEntry id, const char* name, const char* caption, int shortcut = 0)
{
    return { RowKind::Entry, name, caption, id, shortcut };
}

// Both arguments can be left out. mnuSep3 carries an id because buildMenus hides it together with
// the recent files below it.
constexpr MenuRow separator(const char* name = nullptr, std::optional<MenuEntry> id = std::nullopt)
{
    return { RowKind::Separator, name, nullptr, id, 0 };
}

// Packs modifier and key into the one int that MenuRow holds and QKeySequence accepts, which also
// keeps the tables constexpr. Ctrl+N is 0x04000000 | 0x4E = 0x0400004E.
constexpr int ctrl(Qt::Key key)
{
    return (Qt::CTRL | key).toCombined();
}

// The menu bar, menu by menu.
constexpr MenuRow kMenuBar[] = {
    barMenu("mnuFile", "&File"),
    item(MenuEntry::New, "mnuNew", "&New", ctrl(Qt::Key_N)),
    item(MenuEntry::Open, "mnuOpen", "&Open...", ctrl(Qt::Key_O)),
    item(MenuEntry::Save, "mnuSave", "&Save", ctrl(Qt::Key_S)),
    item(MenuEntry::SaveAs, "mnuSaveas", "Save &as..."),
    separator("mnuSep1"),
    subMenu("mnuImportMenu", "&Import"),
    item(MenuEntry::ImportData, "mnuImport", "Data &from Gp2...", ctrl(Qt::Key_F)),
    item(MenuEntry::ImportLapTimes, "mnuImpRec", "&Lap time data from .rec file..."),
    endSubMenu(),
    subMenu("mnuExportMenu", "&Export"),
    item(MenuEntry::ExportData, "mnuExport", "&Data to Gp2...", ctrl(Qt::Key_D)),
    item(MenuEntry::ExportLapTimes, "mnuExpRec", "&Lap time data to .rec file..."),
    endSubMenu(),
    item(MenuEntry::RestoreGameFiles, "mnuRestore", "&Restore Game Files..."),
    separator("mnuSep3", MenuEntry::RecentSeparator),
    item(MenuEntry::Recent1, "mnuShortOpen_1", ""),
    item(MenuEntry::Recent2, "mnuShortOpen_2", ""),
    item(MenuEntry::Recent3, "mnuShortOpen_3", ""),
    separator("mnuSep4"),
    item(MenuEntry::Exit, "mnuExit", "E&xit", ctrl(Qt::Key_Q)),

    barMenu("mnuEditMenu", "&Edit"),
    item(MenuEntry::Undo, "mnuUndo", "&Undo", ctrl(Qt::Key_Z)),
    item(MenuEntry::Redo, "mnuRedo", "&Redo", (Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined()),
    separator("mnuEditSep0"),
    item(MenuEntry::GamePath, "mnuEdit_0", "&Gp2 Path..."),
    item(MenuEntry::TrackPath, "mnuEdit_1", "&Default Track Path..."),
    item(MenuEntry::TrackEditorPath, "mnuEdit_2", "&Track Editor Path..."),
    separator("mnuEdit_3"),
    item(MenuEntry::RunGp2Program, "mnuEdit_4", "&Settings for \"Run Gp2\" Button..."),
    item(MenuEntry::DosSettings, "mnuDosSettings", "D&OS Settings..."),

    barMenu("mnuViewMenu", "&View"),
    item(MenuEntry::ListView, "mnuView_3", "&List"),
    item(MenuEntry::DetailsView, "mnuView_4", "&Details"),
    item(MenuEntry::LargeIconsView, "mnuView_5", "Lar&ge Icons"),
    separator("mnuView_6"),
    item(MenuEntry::FlatToolbar, "mnuView_7", "&Flat Toolbar"),

    barMenu("mnuTools", "&Tools"),
    item(MenuEntry::RandomSeason, "mnuRand", "&Random Season", ctrl(Qt::Key_R)),
    item(MenuEntry::PointEditor, "mnuPoint", "&Point Editor...", ctrl(Qt::Key_P)),
    item(MenuEntry::ResetRecords, "mnuReset", "R&eset all records..."),
    separator(),
    item(MenuEntry::JamCheck, "mnuJamCheck2", "&Jam Check...", ctrl(Qt::Key_J)),
    item(MenuEntry::CCSettings, "mnuTrackSettings", "&CC Car Settings..."),
    subMenu("mnuPCS", "Player Car &Setup", MenuEntry::SetupMenu),
    item(MenuEntry::SetupFromFile, "mnuSetupFile2", "&Add Setup from File..."),
    item(MenuEntry::NewSetup, "mnuNewSetup2", "&Create New Setup..."),
    separator(),
    item(MenuEntry::EditQualSetup, "mnuEditQSetup2", "Edit &Qual Setup..."),
    item(MenuEntry::EditRaceSetup, "mnuEditRSetup2", "Edit &Race Setup..."),
    item(MenuEntry::RemoveSetup, "mnuRemove2", "Re&move Setup"),
    endSubMenu(),
    separator(),
    item(MenuEntry::Backup, "mnuBackup", "&Backup Track...", ctrl(Qt::Key_B)),
    item(MenuEntry::Uninstall, "mnuToolUninstall", "&Uninstall Track"),
    separator(),
    item(MenuEntry::Gp2Edit, "mnuGp2Edit", "A&dd/Edit Gp2Edit File..."),

    barMenu("mnuHelpMenu", "&Help"),
    item(MenuEntry::Help, "mnuHelp_0", "&Help...", Qt::Key_F1),
    separator("mnuHelp_1"),
    item(MenuEntry::WebSite, "mnuHelp_2", "Gp2 Velmora on the &Web"),
    separator("mnuHelp_3"),
    item(MenuEntry::About, "mnuHelp_4", "A&bout..."),
};

// The file list's pop-up menu (mnuPopup); its commands come with the file manager.
constexpr MenuRow kPopupMenu[] = {
    subMenu("mnuPutIntoSlot", "&Put into Slot", MenuEntry::PutIntoSlot), // its 16 slots come with the file manager
    endSubMenu(),
    separator(),
    item(MenuEntry::PopupJamCheck, "mnuJamCheck", "&Jam Check..."),
    item(MenuEntry::PopupCCSettings, "mnuCCCarSetup", "&CC Car Settings..."),
    subMenu("mnuSetup", "Player Car &Setup", MenuEntry::PopupSetupMenu),
    item(MenuEntry::PopupSetupFromFile, "mnuSetupFile", "&Add Setup from File..."),
    item(MenuEntry::PopupNewSetup, "mnuNewSetup", "&Create New Setup..."),
    separator(),
    item(MenuEntry::PopupEditQualSetup, "mnuEditQSetup", "Edit &Qual Setup..."),
    item(MenuEntry::PopupEditRaceSetup, "mnuEditRSetup", "Edit &Race Setup..."),
    item(MenuEntry::PopupRemoveSetup, "mnuRemove", "Re&move Setup"),
    endSubMenu(),
    separator(),
    item(MenuEntry::PopupBackup, "mnuPopBackup", "&Backup Track..."),
    item(MenuEntry::PopupUninstall, "mnuUninstall", "&Uninstall Track"),
    separator(),
    item(MenuEntry::WriteChecksum, "mnuWriteChecksum", "&Write Checksum"),
    item(MenuEntry::ViewChecksum, "mnuViewChecksum", "&View Checksum..."),
    separator(),
    item(MenuEntry::EditTrack, "mnuOpenFile", "&Edit Track..."),
    item(MenuEntry::Rename, "mnuRename", "&Rename File"),
    item(MenuEntry::DeleteFile, "mnuDeleteFile", "&Delete File"),
};

// Adds the rows to the menu bar, or to `top` for a table without menus of the bar, and notes
// where each entry the program reaches went.
void addMenuRows(QMenuBar* bar, QMenu* top, std::span<const MenuRow> rows, std::span<QAction*> entries)
{
    // Stays on the outer menu while a submenu is filled, so that EndSubMenu has something to
    // return to. With a null top the first row has to be a Menu row, because the other kinds go
    // through one of these two pointers.
    QMenu* menu = top; // the menu of the bar the rows go into
    // Entries and separators are added here. It differs from menu just between a SubMenu row and
    // its EndSubMenu.
    QMenu* current = top; // that menu or its submenu
    for (const MenuRow& row : rows) {
        const QString name = row.name != nullptr ? QString::fromLatin1(row.name) : QString();
        const QString caption = row.caption != nullptr ? QString::fromLatin1(row.caption) : QString();
        QAction* action = nullptr;
        switch (row.kind) {
        case RowKind::Menu:
            // Both pointers move to the new menu, which also ends a submenu still open in the menu
            // before it.
            menu = current = bar->addMenu(caption);
            menu->setObjectName(name);
            // Goes on to the next row of the table, past the noting of the entry below; no action
            // has been set for this row.
            continue;
        case RowKind::SubMenu:
            // Added to the outer menu and not to current, so submenus are one level deep: a
            // SubMenu row inside another submenu would become its neighbour.
            current = menu->addMenu(caption);
            current->setObjectName(name);
            // A QMenu is no QAction. Its menuAction is the item seen in the parent menu, and that
            // is what the entries array can hold.
            action = current->menuAction();
            break;
        case RowKind::EndSubMenu:
            current = menu;
            continue;
        case RowKind::Separator:
            // The separator is an action too, so it can be noted and later hidden like an entry.
            action = current->addSeparator();
            if (!name.isEmpty())
                action->setObjectName(name);
            break;
        case RowKind::Entry:
            action = current->addAction(caption);
            action->setObjectName(name);
            // Zero means no key, so entries such as "Save &as..." are left without a shortcut.
            if (row.shortcut != 0)
                action->setShortcut(QKeySequence(row.shortcut));
            break;
        }
        // The enum value is the index and is not checked against the span, so the array needs a
        // place for each MenuEntry used in the table. Places of entries from the other table are
        // left as they were.
        if (row.entry)
            entries[static_cast<std::size_t>(*row.entry)] = action;
    }
}

} // namespace

// Builds the actions from kToolbar, then connects the commands that are plain member functions. It
// has to run before buildMenus, which connects the Gp2Edit button, and before applyMenuIcons,
// which copies the buttons' icons.
void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    // A main window's own context menu lists its toolbars by this action. Hiding it, and turning
    // that menu off on the next line, keeps the user from switching the toolbar off there.
    m_toolbar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    for (const ToolbarRow& row : kToolbar) {
        // A separator gets no place in m_toolbarButtons but does count as a position: the one
        // after Save is position 4, which makes Import position 5.
        if (row.key == nullptr) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(row.key);
        QAction* action = m_toolbar->addAction(
            controls::themeIcon({ row.theme, row.altTheme }, row.icon, style()), QString::fromLatin1(row.toolTip));
        action->setObjectName(key);
        action->setData(key);
        // The text and the tooltip hold the same words, so stepName names an undo step "Move track
        // down one level" from either of them.
        action->setToolTip(QString::fromLatin1(row.toolTip));
        m_toolbarButtons[static_cast<int>(row.button)] = action;
    }
    // Finds a ToolbarButton that has no row in kToolbar. Q_ASSERT_X does nothing in release
    // builds, where the gap would show up later as a null action.
    for (QAction* button : m_toolbarButtons)
        Q_ASSERT_X(button != nullptr, "MainWindow::buildToolbar", "a button the toolbar table does not build");
    setRaisedToolbar(m_toolbar);

    // Up and Down are not in this list because hookUpSeasonTree connects them once the tree's
    // commands exist. Gp2Edit is connected in buildMenus, together with its menu entry.
    const std::pair<ToolbarButton, void (MainWindow::*)()> commands[] = {
        { ToolbarButton::New, &MainWindow::newSeason },
        { ToolbarButton::Open, &MainWindow::openSeason },
        { ToolbarButton::Save, &MainWindow::saveSeason },
        { ToolbarButton::Home, &MainWindow::Home },
        { ToolbarButton::Gp2, &MainWindow::runGp2Command },
        { ToolbarButton::Help, &MainWindow::showHelp },
        { ToolbarButton::Exit, &MainWindow::exitProgram },
    };
    // The member pointer is copied into the lambda, as the table is gone when this method returns.
    // The lambda takes no argument, so the checked flag that triggered sends is dropped.
    for (const auto& [button, command] : commands)
        connect(toolbarButton(button), &QAction::triggered, this, [this, run = command] { (this->*run)(); });
}

// Fills the menu bar's share of m_menuEntries first, since everything after it looks entries up
// through menuEntry. The toolbar must already be built for the Gp2Edit connection at the end.
void MainWindow::buildMenus()
{
    addMenuRows(menuBar(), nullptr, kMenuBar, m_menuEntries);

    // The three recent entries start with empty captions, so they and their separator stay out of
    // sight at first; otherwise the File menu would show blank lines.
    menuEntry(MenuEntry::RecentSeparator)->setVisible(false);
    for (int i = 1; i <= 3; ++i)
        menuEntry(recentEntry(i))->setVisible(false);
    // One of the three views is on at a time: the style draws them as radio items.
    auto* views = new QActionGroup(this);
    views->setExclusive(true);
    for (track::FileView view : { track::FileView::List, track::FileView::Details, track::FileView::LargeIcons }) {
        QAction* entry = menuEntry(viewEntry(view));
        entry->setCheckable(true);
        // This sets just the check mark. Changing it from code does not send triggered, so
        // setFileView is not run for the starting view.
        entry->setChecked(view == track::FileView::List);
        views->addAction(entry);
    }
    // Left out of the group above: it is switched on and off by itself, whichever view is chosen.
    menuEntry(MenuEntry::FlatToolbar)->setCheckable(true);
    // F1 is the help of whatever has the focus (HelpKey); the entry shows the key, and chosen from
    // the menu or the toolbar it opens the contents.
    menuEntry(MenuEntry::Help)->setShortcutContext(Qt::WidgetShortcut);
    for (MenuEntry setup : { MenuEntry::EditQualSetup, MenuEntry::EditRaceSetup, MenuEntry::RemoveSetup })
        m_gate.set(menuEntry(setup), CommandGate::Selection, false); // only for a track that holds setups
    m_gate.set(menuEntry(MenuEntry::WebSite), CommandGate::Setting, false); // until an address is set

    // Wraps a View command so that it runs through runGuarded; the four entries share the one name
    // "mnuView_Click()".
    const auto viewCommand = [this](std::function<void()> command) {
        return [this, command = std::move(command)] {
            runGuarded(m_state.messages, QStringLiteral("mnuView_Click()"), command);
        };
    };
    // Held as std::function and not as member pointers because some commands need an argument,
    // such as the number of the recent file, and others are wrapped by viewCommand. Undo and Redo
    // are connected in buildHistory.
    const std::pair<MenuEntry, std::function<void()>> commands[] = {
        { MenuEntry::New, [this] { newSeason(); } },
        { MenuEntry::Open, [this] { openSeason(); } },
        { MenuEntry::Save, [this] { saveSeason(); } },
        { MenuEntry::SaveAs, [this] { saveSeasonAs(); } },
        { MenuEntry::Recent1, [this] { openRecentFile(1); } },
        { MenuEntry::Recent2, [this] { openRecentFile(2); } },
        { MenuEntry::Recent3, [this] { openRecentFile(3); } },
        { MenuEntry::Exit, [this] { exitProgram(); } },
        { MenuEntry::GamePath, [this] { chooseGameDirectory(); } },
        { MenuEntry::TrackPath, [this] { chooseTrackDirectory(); } },
        { MenuEntry::TrackEditorPath, [this] { chooseTrackEditor(); } },
        { MenuEntry::RunGp2Program, [this] { chooseRunGp2Program(); } },
        { MenuEntry::DosSettings, [this] { showDosSettings(); } },
        { MenuEntry::ListView, viewCommand([this] { setFileView(track::FileView::List); }) },
        { MenuEntry::DetailsView, viewCommand([this] { setFileView(track::FileView::Details); }) },
        { MenuEntry::LargeIconsView, viewCommand([this] { setFileView(track::FileView::LargeIcons); }) },
        { MenuEntry::FlatToolbar, viewCommand([this] { toggleFlatToolbars(); }) },
        { MenuEntry::Help, [this] { showHelp(); } },
        { MenuEntry::WebSite, [this] { openWebSite(); } },
        { MenuEntry::About, [this] { showAbout(); } },
    };
    // The connection keeps its own copy of the command, so the local table may go out of scope.
    // With this as context, it ends when the window is destroyed.
    for (const auto& [entry, command] : commands)
        connect(menuEntry(entry), &QAction::triggered, this, command);

    // The menu entry and the toolbar button are two separate actions, so the same handler is
    // connected to both. If writeBack does not succeed, the dialog is not opened on a working copy
    // that lags behind the pages.
    for (QAction* entry : { menuEntry(MenuEntry::Gp2Edit), toolbarButton(ToolbarButton::Gp2Edit) }) {
        connect(entry, &QAction::triggered, this, [this] {
            // The dialog works on [Misc] of the working copy, so what the pages show goes there first.
            if (runGuarded(m_state.messages, QStringLiteral("AddExe()"), [this] { writeBack(); }))
                game::ui::AddExe(
                    { m_state.messages, m_state.file, m_state.registry, m_state.document.workingCopy(), this });
        });
    }
}

// Needs buildToolbar, buildMenus and buildPopupMenu to have run: the icons come from the buttons,
// and the entries include pop-up ones such as PopupBackup and DeleteFile, for which menuEntry
// would otherwise assert.
void MainWindow::applyMenuIcons()
{
    for (const auto& [entry, button] : kMenuTwins)
        menuEntry(entry)->setIcon(toolbarButton(button)->icon());
    // Entries with no toolbar button to copy from. Each gives one theme name and the style's icon
    // to use if the theme lacks it.
    const struct {
        MenuEntry entry;
        const char* theme;
        QStyle::StandardPixmap fallback;
    } ownIcons[] = {
        { MenuEntry::SaveAs, "document-save-as", QStyle::SP_DialogSaveButton },
        { MenuEntry::About, "help-about", QStyle::SP_MessageBoxInformation },
        { MenuEntry::DeleteFile, "edit-delete", QStyle::SP_TrashIcon },
    };
    for (const auto& own : ownIcons)
        menuEntry(own.entry)->setIcon(controls::themeIcon({ own.theme }, own.fallback, style()));
}

// Builds the pop-up menu and fills the rest of m_menuEntries. It has to follow buildMenus, because
// the check below goes over the whole array and not just this table's entries.
void MainWindow::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    controls::setHelpTopic(*m_popup, controls::HelpTopic::FileListMenu);
    // The pop-up itself is passed as top, so rows and submenus go into it. The menu bar is not
    // touched, as kPopupMenu has no Menu row.
    addMenuRows(menuBar(), m_popup, kPopupMenu, m_menuEntries);
    for (QAction* entry : m_menuEntries)
        Q_ASSERT_X(entry != nullptr, "MainWindow::buildPopupMenu", "an entry the menu tables do not build");

    // The pop-up's setup entries are actions of their own, so gating the ones in the Tools menu
    // does not cover them.
    for (MenuEntry setup :
        { MenuEntry::PopupEditQualSetup, MenuEntry::PopupEditRaceSetup, MenuEntry::PopupRemoveSetup })
        m_gate.set(menuEntry(setup), CommandGate::Selection, false);
    m_gate.set(menuEntry(MenuEntry::EditTrack), CommandGate::Setting, false); // until a track editor is known
}

// Returns null until buildToolbar has run; unlike menuEntry, it has no assertion to catch that.
QAction* MainWindow::toolbarButton(ToolbarButton button) const
{
    return m_toolbarButtons[static_cast<int>(button)];
}

// Counts from 1 and includes separators: 5 gives Import, 4 the separator before it. With the 23
// rows of kToolbar, 0 and 24 give null, so callers have to check the result.
QAction* MainWindow::toolbarPosition(int position) const
{
    const QList<QAction*> actions = m_toolbar->actions();
    return position >= 1 && position <= actions.size() ? actions.at(position - 1) : nullptr;
}

// Valid for a bar entry after buildMenus and for a pop-up entry after buildPopupMenu. Asking
// earlier stops a debug build; in a release build the null is returned.
QAction* MainWindow::menuEntry(MenuEntry entry) const
{
    QAction* action = m_menuEntries[static_cast<int>(entry)];
    Q_ASSERT_X(action != nullptr, "MainWindow::menuEntry", "an entry the menu tables do not build");
    return action;
}

// Turns the 1-based number of a recent file into its entry: 1 gives Recent1 and 3 gives Recent1 +
// 2. This relies on Recent1, Recent2 and Recent3 standing next to each other in MenuEntry, in that
// order.
MenuEntry MainWindow::recentEntry(int index)
{
    Q_ASSERT(index >= 1 && index <= 3);
    return static_cast<MenuEntry>(static_cast<int>(MenuEntry::Recent1) + index - 1);
}

// The switch has no default, so a compiler can warn when FileView gains a value that is not
// handled here.
MenuEntry MainWindow::viewEntry(track::FileView view)
{
    switch (view) {
    case track::FileView::Details:
        return MenuEntry::DetailsView;
    case track::FileView::LargeIcons:
        return MenuEntry::LargeIconsView;
    case track::FileView::List:
        break;
    }
    // Reached for List, and also for a value outside the enum, so the result is in each case an
    // entry that exists.
    return MenuEntry::ListView;
}

} // namespace velmora::app
