#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/app_info.h"
#include "app/backup_uninstall_hookup.h"
#include "app/cc_settings_hookup.h"
#include "app/export_hookup.h"
#include "app/game_import_hookup.h"
#include "app/help_window.h"
#include "app/jam_check_hookup.h"
#include "app/lap_time_hookup.h"
#include "app/menu_pics_page.h"
#include "app/restore_hookup.h"
#include "app/run_gp2.h"
#include "app/season_folder.h"
#include "app/season_tools_hookup.h"
#include "app/settings_keys.h"
#include "app/setup_hookup.h"
#include "app/shell_styles.h"
#include "app/window_geometry.h"
#include "controls/theme_icon.h"
#include "game/dos_settings.h"
#include "game/game_install.h"
#include "game/ui/add_exe.h"
#include "game/ui/dos_settings_dialog.h"
#include "game/ui/misc_settings_page.h"
#include "harnix/messages.h"
#include "harnix/program_dir.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace velmora::app {

namespace {

// The main window is 9075 x 6780 twips; the tree 3135 twips wide (15 twips to the pixel). That is
// the window's default and smallest size; made larger, the tree takes a quarter of the extra width
// and the page beside it the rest.
constexpr QSize kWindowSize(605, 452);
constexpr int kTreeWidth = 209;
constexpr qreal kSmallestCaptionPoints = 6.0; // the page captions' font on a wide system font
constexpr int kTreeShareOfExtraWidth = 4; // 1 / 4
constexpr int kReportMilliseconds = 20000; // long enough to read a report of several parts

struct ToolbarRow {
    const char* key; // objectName and data; nullptr for a separator
    const char* toolTip;
    // The desktop theme's icon (freedesktop names, the first the theme has), else the style's.
    const char* theme;
    const char* altTheme; // nullptr for none
    QStyle::StandardPixmap icon;
    ToolbarButton button; // not read for a separator
};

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

struct MenuRow {
    RowKind kind;
    const char* name; // objectName; nullptr for a separator without one
    const char* caption;
    std::optional<MenuEntry> entry; // how the program reaches it; a submenu by its menuAction
    int shortcut; // a key combination, 0 for none
};

constexpr MenuRow barMenu(const char* name, const char* caption)
{
    return { RowKind::Menu, name, caption, std::nullopt, 0 };
}

constexpr MenuRow subMenu(const char* name, const char* caption, std::optional<MenuEntry> id = std::nullopt)
{
    return { RowKind::SubMenu, name, caption, id, 0 };
}

constexpr MenuRow endSubMenu()
{
    return { RowKind::EndSubMenu, nullptr, nullptr, std::nullopt, 0 };
}

constexpr MenuRow item(MenuEntry id, const char* name, const char* caption, int shortcut = 0)
{
    return { RowKind::Entry, name, caption, id, shortcut };
}

constexpr MenuRow separator(const char* name = nullptr, std::optional<MenuEntry> id = std::nullopt)
{
    return { RowKind::Separator, name, nullptr, id, 0 };
}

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
    item(MenuEntry::saveAs, "mnuSaveas", "Save &as..."),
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
    item(MenuEntry::GamePath, "mnuEdit_0", "&Gp2 Path..."),
    item(MenuEntry::TrackPath, "mnuEdit_1", "&Default Track Path..."),
    item(MenuEntry::TrackEditorPath, "mnuEdit_2", "&Track Editor Path..."),
    separator("mnuEdit_3"),
    item(MenuEntry::RunGp2Program, "mnuEdit_4", "Settings for \"Run Gp2\" Button..."),
    item(MenuEntry::DosSettings, "mnuDosSettings", "D&OS Settings..."),

    barMenu("mnuViewMenu", "&View"),
    item(MenuEntry::ListView, "mnuView_3", "&List"),
    item(MenuEntry::DetailsView, "mnuView_4", "&Details"),
    item(MenuEntry::LargeIconsView, "mnuView_5", "Lar&ge Icons"),
    separator("mnuView_6"),
    item(MenuEntry::FlatToolbar, "mnuView_7", "&Flat Toolbar"),

    barMenu("mnuTools", "&Tools"),
    item(MenuEntry::randomSeason, "mnuRand", "&Random Season", ctrl(Qt::Key_R)),
    item(MenuEntry::PointEditor, "mnuPoint", "&Point Editor...", ctrl(Qt::Key_P)),
    item(MenuEntry::ResetRecords, "mnuReset", "R&eset all records..."),
    separator(),
    item(MenuEntry::JamCheck, "mnuJamCheck2", "&Jam Check...", ctrl(Qt::Key_J)),
    item(MenuEntry::CCSettings, "mnuTrackSettings", "&CC Car Settings..."),
    subMenu("mnuPCS", "Player Car Setup", MenuEntry::SetupMenu),
    item(MenuEntry::SetupFromFile, "mnuSetupFile2", "Add Setup from File..."),
    item(MenuEntry::NewSetup, "mnuNewSetup2", "Create New Setup..."),
    separator(),
    item(MenuEntry::EditQualSetup, "mnuEditQSetup2", "Edit Qual Setup..."),
    item(MenuEntry::EditRaceSetup, "mnuEditRSetup2", "Edit Race Setup..."),
    item(MenuEntry::RemoveSetup, "mnuRemove2", "Remove Setup"),
    endSubMenu(),
    separator(),
    item(MenuEntry::Backup, "mnuBackup", "&Backup Track...", ctrl(Qt::Key_B)),
    item(MenuEntry::Uninstall, "mnuToolUninstall", "&Uninstall Track"),
    separator(),
    item(MenuEntry::Gp2Edit, "mnuGp2Edit", "A&dd/Edit Gp2Edit File..."),

    barMenu("mnuHelpMenu", "Help"),
    item(MenuEntry::Help, "mnuHelp_0", "&Help...", Qt::Key_F1),
    separator("mnuHelp_1"),
    item(MenuEntry::WebSite, "mnuHelp_2", "Gp2 Velmora on the &Web"),
    separator("mnuHelp_3"),
    item(MenuEntry::About, "mnuHelp_4", "A&bout..."),
};

// The file list's pop-up menu (mnuPopup); its commands come with the file manager.
constexpr MenuRow kPopupMenu[] = {
    item(MenuEntry::PopupJamCheck, "mnuJamCheck", "&Jam Check..."),
    item(MenuEntry::PopupCCSettings, "mnuCCCarSetup", "&CC Car Settings..."),
    subMenu("mnuSetup", "Player Car &Setup", MenuEntry::PopupSetupMenu),
    item(MenuEntry::PopupSetupFromFile, "mnuSetupFile", "Add Setup from File..."),
    item(MenuEntry::PopupNewSetup, "mnuNewSetup", "Create New Setup..."),
    separator(),
    item(MenuEntry::PopupEditQualSetup, "mnuEditQSetup", "Edit Qual Setup..."),
    item(MenuEntry::PopupEditRaceSetup, "mnuEditRSetup", "Edit Race Setup..."),
    item(MenuEntry::PopupRemoveSetup, "mnuRemove", "Remove Setup"),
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
    QMenu* menu = top; // the menu of the bar the rows go into
    QMenu* current = top; // that menu or its submenu
    for (const MenuRow& row : rows) {
        const QString name = row.name != nullptr ? QString::fromLatin1(row.name) : QString();
        const QString caption = row.caption != nullptr ? QString::fromLatin1(row.caption) : QString();
        QAction* action = nullptr;
        switch (row.kind) {
        case RowKind::Menu:
            menu = current = bar->addMenu(caption);
            menu->setObjectName(name);
            continue;
        case RowKind::SubMenu:
            current = menu->addMenu(caption);
            current->setObjectName(name);
            action = current->menuAction();
            break;
        case RowKind::EndSubMenu:
            current = menu;
            continue;
        case RowKind::Separator:
            action = current->addSeparator();
            if (!name.isEmpty())
                action->setObjectName(name);
            break;
        case RowKind::Entry:
            action = current->addAction(caption);
            action->setObjectName(name);
            if (row.shortcut != 0)
                action->setShortcut(QKeySequence(row.shortcut));
            break;
        }
        if (row.entry)
            entries[static_cast<std::size_t>(*row.entry)] = action;
    }
}

// File > Open's refusal of a file that is no season, naming the file so the box says which one.
QString notSupportedText(const QString& file)
{
    return QStringLiteral("This file is not supported by Gp2 Velmora.") + QLatin1Char('\n')
        + QDir::toNativeSeparators(file);
}

// A file name shown as a menu caption: "&" is no mnemonic there.
QString menuCaption(const QString& text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

MainWindow::MainWindow(harnix::Messages& messages, harnix::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_state(messages, dialogs, harnix::programDirectory())
    , m_gate(this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(untitledTitle());
    // The default size is the smallest; the pages take any extra room.
    setMinimumSize(kWindowSize);
    resize(kWindowSize);

    buildToolbar();
    buildMenus();
    buildPopupMenu();
    applyMenuIcons();
    buildPages();
    buildStatusBar();
    hookUpSeasonTree();
    hookUpCCSettings(*this);
    hookUpJamCheck(*this);
    hookUpBackupAndUninstall(*this);
    m_import = hookUpGameImport(*this);
    m_export = hookUpExport(*this);
    hookUpRestore(*this);
    m_lapTimePage = hookUpLapTimes(*this);
    hookUpSetupCommands(*this);
    hookUpSeasonTools(*this);
    // Last: its look at the season runs after each command's own handlers.
    watchForUnsavedChanges();
    // F1 in any window of the program opens the help at that window's page.
    qApp->installEventFilter(new HelpKey([this](QWidget* from) { showHelpFor(from); }, this));
    m_geometryRestored = restoreWindowGeometry(m_state.registry, Setting::WindowGeometry, *this);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    cleanUp();
}

// ---------------------------------------------------------------------------------------------
// Layout

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    for (const ToolbarRow& row : kToolbar) {
        if (row.key == nullptr) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(row.key);
        QAction* action = m_toolbar->addAction(
            controls::themeIcon({ row.theme, row.altTheme }, row.icon, style()), QString::fromLatin1(row.toolTip));
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(QString::fromLatin1(row.toolTip));
        m_toolbarButtons[static_cast<int>(row.button)] = action;
    }
    for (QAction* button : m_toolbarButtons)
        Q_ASSERT_X(button != nullptr, "MainWindow::buildToolbar", "a button the toolbar table does not build");
    setRaisedToolbar(m_toolbar);

    const std::pair<ToolbarButton, void (MainWindow::*)()> commands[] = {
        { ToolbarButton::New, &MainWindow::mnuNew_Click },
        { ToolbarButton::Open, &MainWindow::mnuOpen_Click },
        { ToolbarButton::Save, &MainWindow::mnuSave_Click },
        { ToolbarButton::Home, &MainWindow::Home },
        { ToolbarButton::Gp2, &MainWindow::runGp2Command },
        { ToolbarButton::Help, &MainWindow::showHelp },
        { ToolbarButton::Exit, &MainWindow::mnuExit_Click },
    };
    for (const auto& [button, command] : commands)
        connect(toolbarButton(button), &QAction::triggered, this, [this, run = command] { (this->*run)(); });
}

void MainWindow::buildMenus()
{
    addMenuRows(menuBar(), nullptr, kMenuBar, m_menuEntries);

    menuEntry(MenuEntry::RecentSeparator)->setVisible(false);
    for (int i = 1; i <= 3; ++i)
        menuEntry(recentEntry(i))->setVisible(false);
    for (int index = 3; index <= 5; ++index) {
        QAction* view = menuEntry(viewEntry(index));
        view->setCheckable(true);
        view->setChecked(index == 3);
    }
    menuEntry(MenuEntry::FlatToolbar)->setCheckable(true);
    // F1 is the help of whatever has the focus (HelpKey); the entry shows the key, and chosen from
    // the menu or the toolbar it opens the contents.
    menuEntry(MenuEntry::Help)->setShortcutContext(Qt::WidgetShortcut);
    for (MenuEntry setup : { MenuEntry::EditQualSetup, MenuEntry::EditRaceSetup, MenuEntry::RemoveSetup })
        m_gate.set(menuEntry(setup), CommandGate::Selection, false); // only for a track that holds setups
    m_gate.set(menuEntry(MenuEntry::WebSite), CommandGate::Setting, false); // until an address is set

    const auto view = [this](int index) {
        return [this, index] {
            runGuarded(m_state.messages, QStringLiteral("mnuView_Click()"), [this, index] { mnuView_Click(index); });
        };
    };
    const std::pair<MenuEntry, std::function<void()>> commands[] = {
        { MenuEntry::New, [this] { mnuNew_Click(); } },
        { MenuEntry::Open, [this] { mnuOpen_Click(); } },
        { MenuEntry::Save, [this] { mnuSave_Click(); } },
        { MenuEntry::saveAs, [this] { mnuSaveas_Click(); } },
        { MenuEntry::Recent1, [this] { mnuShortOpen_Click(1); } },
        { MenuEntry::Recent2, [this] { mnuShortOpen_Click(2); } },
        { MenuEntry::Recent3, [this] { mnuShortOpen_Click(3); } },
        { MenuEntry::Exit, [this] { mnuExit_Click(); } },
        { MenuEntry::GamePath, [this] { mnuEdit_Click(0); } },
        { MenuEntry::TrackPath, [this] { mnuEdit_Click(1); } },
        { MenuEntry::TrackEditorPath, [this] { mnuEdit_Click(2); } },
        { MenuEntry::RunGp2Program, [this] { mnuEdit_Click(4); } },
        { MenuEntry::DosSettings, [this] { showDosSettings(); } },
        { MenuEntry::ListView, view(3) },
        { MenuEntry::DetailsView, view(4) },
        { MenuEntry::LargeIconsView, view(5) },
        { MenuEntry::FlatToolbar, view(7) },
        { MenuEntry::Help, [this] { showHelp(); } },
        { MenuEntry::WebSite, [this] { openWebSite(); } },
        { MenuEntry::About, [this] { showAbout(); } },
    };
    for (const auto& [entry, command] : commands)
        connect(menuEntry(entry), &QAction::triggered, this, command);

    for (QAction* entry : { menuEntry(MenuEntry::Gp2Edit), toolbarButton(ToolbarButton::Gp2Edit) }) {
        connect(entry, &QAction::triggered, this, [this] {
            // The dialog works on [Misc] of the working copy, so what the pages show goes there first.
            if (runGuarded(m_state.messages, QStringLiteral("AddExe()"), [this] { writeBack(); }))
                game::ui::AddExe(
                    { m_state.messages, m_state.file, m_state.registry, m_state.document.workingCopy(), this });
        });
    }
}

void MainWindow::applyMenuIcons()
{
    for (const auto& [entry, button] : kMenuTwins)
        menuEntry(entry)->setIcon(toolbarButton(button)->icon());
    const struct {
        MenuEntry entry;
        const char* theme;
        QStyle::StandardPixmap fallback;
    } ownIcons[] = {
        { MenuEntry::saveAs, "document-save-as", QStyle::SP_DialogSaveButton },
        { MenuEntry::About, "help-about", QStyle::SP_MessageBoxInformation },
        { MenuEntry::DeleteFile, "edit-delete", QStyle::SP_TrashIcon },
    };
    for (const auto& own : ownIcons)
        menuEntry(own.entry)->setIcon(controls::themeIcon({ own.theme }, own.fallback, style()));
}

void MainWindow::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    addMenuRows(menuBar(), m_popup, kPopupMenu, m_menuEntries);
    for (QAction* entry : m_menuEntries)
        Q_ASSERT_X(entry != nullptr, "MainWindow::buildPopupMenu", "an entry the menu tables do not build");

    for (MenuEntry setup :
        { MenuEntry::PopupEditQualSetup, MenuEntry::PopupEditRaceSetup, MenuEntry::PopupRemoveSetup })
        m_gate.set(menuEntry(setup), CommandGate::Selection, false);
    m_gate.set(menuEntry(MenuEntry::EditTrack), CommandGate::Setting, false); // until a track editor is known
}

void MainWindow::buildPages()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    m_tree = new season::ui::SeasonTree(central);
    m_tree->setFixedWidth(kTreeWidth);
    layout->addWidget(m_tree);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_tabs->setUsesScrollButtons(false);
    layout->addWidget(m_tabs, 1);

    // The lap time page goes into fraLapTime with the lap time hook-up.
    m_fileManager = new QWidget(m_tabs);
    m_fileManager->setObjectName(QStringLiteral("fraFileManager"));
    buildFileManager();
    // The Track Data and Misc Settings pages are made when first shown or asked for: most starts
    // show neither.
    auto* trackDataFrame = new QWidget(m_tabs);
    trackDataFrame->setObjectName(QStringLiteral("fraData"));
    m_trackData.emplace(*trackDataFrame, [this](QWidget& frame) {
        auto* page = new season::ui::TrackDataPage(&frame);
        // As the page stands until a slot is shown: empty and disabled.
        page->ClearText();
        page->setEnabled(false);
        if (!m_adjectivIni.isEmpty())
            page->LoadAdjectives(m_adjectivIni);
        return page;
    });
    m_menuPics = new MenuPicsPage(
        [this] {
            // A page not made yet shows no slot, so it has no pictures.
            const season::ui::TrackDataPage* trackData = m_trackData->ifMade();
            if (trackData == nullptr)
                return std::pair { QString(), QString() };
            return std::pair { trackData->picture(season::ui::TrackDataPage::Picture::Large),
                trackData->picture(season::ui::TrackDataPage::Picture::Small) };
        },
        m_tabs);
    auto* miscFrame = new QWidget(m_tabs);
    miscFrame->setObjectName(QStringLiteral("fraMisc"));
    m_misc.emplace(*miscFrame, [this](QWidget& frame) {
        auto* page = new game::ui::MiscSettingsPage(m_state.messages, &frame);
        page->setSettings(m_miscShown);
        return page;
    });
    // Made with the game directory as it stands then.
    m_trackData->whenMade([this](season::ui::TrackDataPage&) { gatePageGameButtons(); });
    m_misc->whenMade([this](game::ui::MiscSettingsPage&) { gatePageGameButtons(); });
    m_lapTime = new QWidget(m_tabs);
    m_lapTime->setObjectName(QStringLiteral("fraLapTime"));

    m_tabs->addTab(m_fileManager, QStringLiteral("File Manager"));
    m_tabs->addTab(trackDataFrame, QStringLiteral("Track Data"));
    m_tabs->addTab(m_menuPics, QStringLiteral("Menu Pics"));
    m_tabs->addTab(miscFrame, QStringLiteral("Misc Settings"));
    m_tabs->addTab(m_lapTime, QStringLiteral("Lap Time Database"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { tabMain_Click(); });
    fitPageCaptions();

    // No slot is shown yet: nothing on these two pages could reach the season (the Track Data
    // page is made disabled).
    m_menuPics->setEnabled(false);

    connect(m_menuPics, &MenuPicsPage::pictureTabsFocused, this, [this] {
        // The hidden Menu Pics frame took the focus while Track Data is shown.
        if (m_tabs->currentIndex() == TrackDataTab)
            trackDataPage()->nameBox()->setFocus();
    });

    setCentralWidget(central);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const int extra = std::max(0, event->size().width() - kWindowSize.width());
    m_tree->setFixedWidth(kTreeWidth + extra / kTreeShareOfExtraWidth);
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The start-up centres the window before showing it; a remembered place wins over that.
    if (m_geometryRestored && !event->spontaneous()) {
        m_geometryRestored = false;
        restoreWindowGeometry(m_state.registry, Setting::WindowGeometry, *this);
    }
    QMainWindow::showEvent(event);
}

void MainWindow::fitPageCaptions()
{
    // All five captions stand in one row beside the tree, as the window was laid out; a wide
    // system font gets a smaller one on the tab strip, in half points down to 6 pt. Each size
    // tried loads a font of its own, so the first try is the size that scales the strip into the
    // room, the widths following the size.
    QTabBar* bar = m_tabs->tabBar();
    const int room = kWindowSize.width() - kTreeWidth - 12;
    const int wide = bar->sizeHint().width();
    QFont font = bar->font();
    const qreal largest = font.pointSizeF();
    if (wide <= room || largest <= kSmallestCaptionPoints)
        return;
    const auto fits = [&](qreal points) {
        font.setPointSizeF(points);
        bar->setFont(font);
        return bar->sizeHint().width() <= room;
    };
    const qreal scaled = std::floor(largest * room / wide * 2) / 2;
    qreal points = std::clamp(scaled, kSmallestCaptionPoints, largest - 0.5);
    if (fits(points)) {
        // The largest size that fits, as going down from the largest would find it.
        while (points + 0.5 < largest && fits(points + 0.5))
            points += 0.5;
        fits(points);
        return;
    }
    while (points > kSmallestCaptionPoints && !fits(points - 0.5))
        points -= 0.5;
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QString texts[]
        = { programNameAndVersion(), QStringLiteral("Gp2 Version:"), QStringLiteral("Gp2 Directory:") };
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(texts[i], bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_Panel") + QString::number(i + 1));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
}

QAction* MainWindow::toolbarButton(ToolbarButton button) const
{
    return m_toolbarButtons[static_cast<int>(button)];
}

QAction* MainWindow::toolbarPosition(int position) const
{
    const QList<QAction*> actions = m_toolbar->actions();
    return position >= 1 && position <= actions.size() ? actions.at(position - 1) : nullptr;
}

void MainWindow::showReport(const QString& report)
{
    m_lastReport = report;
    statusBar()->showMessage(report, kReportMilliseconds);
}

QLabel* MainWindow::statusPanel(int index) const
{
    return index >= 1 && index <= 3 ? m_panels[index - 1] : nullptr;
}

QAction* MainWindow::menuEntry(MenuEntry entry) const
{
    QAction* action = m_menuEntries[static_cast<int>(entry)];
    Q_ASSERT_X(action != nullptr, "MainWindow::menuEntry", "an entry the menu tables do not build");
    return action;
}

MenuEntry MainWindow::recentEntry(int index)
{
    Q_ASSERT(index >= 1 && index <= 3);
    return static_cast<MenuEntry>(static_cast<int>(MenuEntry::Recent1) + index - 1);
}

MenuEntry MainWindow::viewEntry(int index)
{
    Q_ASSERT(index >= 3 && index <= 5);
    return static_cast<MenuEntry>(static_cast<int>(MenuEntry::ListView) + index - 3);
}

// ---------------------------------------------------------------------------------------------
// Page switch

void MainWindow::tabMain_Click()
{
    const int page = m_tabs->currentIndex();
    applyPageCommands(page);
    if (page == FileManagerTab)
        leaveSlot();
    // The box shows the picture of the picture tab that is selected, not the last one loaded.
    if (page == MenuPicsTab)
        m_menuPics->tabPic_Click();
    if (!m_state.startingUp)
        refreshMiscPage();
}

void MainWindow::applyPageCommands(int page)
{
    const bool fileManager = page == FileManagerTab;
    const bool trackTools = page == FileManagerTab || page == TrackDataTab;
    m_gate.set(menuEntry(MenuEntry::randomSeason), CommandGate::Page, fileManager);
    m_gate.set(toolbarButton(ToolbarButton::Home), CommandGate::Page, fileManager);
    for (MenuEntry entry : { MenuEntry::CCSettings, MenuEntry::Backup, MenuEntry::JamCheck })
        m_gate.set(menuEntry(entry), CommandGate::Page, trackTools);
    for (ToolbarButton button : { ToolbarButton::Backup, ToolbarButton::Setup, ToolbarButton::JamCheck })
        m_gate.set(toolbarButton(button), CommandGate::Page, trackTools);
    if (fileManager) {
        m_gate.set(toolbarButton(ToolbarButton::Up), CommandGate::Selection, false);
        m_gate.set(toolbarButton(ToolbarButton::Down), CommandGate::Selection, false);
    }
}

void MainWindow::leaveSlot()
{
    // Before InitTree the tree has no slots to leave.
    if (m_tree->nodeCount() > 10) {
        if (m_state.document.currentSlot != 0)
            SaveTrackData(m_state.document.currentSlot);
        m_tree->setCurrentItem(m_tree->root());
        m_state.document.currentSlot = 0;
    }
    if (season::ui::TrackDataPage* trackData = m_trackData->ifMade())
        trackData->ClearText();
}

void MainWindow::refreshMiscPage()
{
    SaveMiscData();
    LoadMiscData();
}

// ---------------------------------------------------------------------------------------------
// Season data

void MainWindow::SaveTrackData(int slot)
{
    if (slot >= 1 && slot <= 16)
        season::SaveTrackData(slot, trackDataPage()->slotData(), m_state.document.workingCopy());
}

season::ui::TrackDataPage* MainWindow::trackDataPage() const
{
    // Made on first use; until then the page would show nothing, which is no state of its own.
    return &const_cast<MainWindow*>(this)->m_trackData->page();
}

void MainWindow::whenTrackDataPageMade(std::function<void(season::ui::TrackDataPage&)> hookUp)
{
    m_trackData->whenMade(std::move(hookUp));
}

void MainWindow::loadAdjectives(const QString& adjectivIni)
{
    m_adjectivIni = adjectivIni;
    if (season::ui::TrackDataPage* trackData = m_trackData->ifMade())
        trackData->LoadAdjectives(adjectivIni);
}

void MainWindow::SaveMiscData()
{
    season::SaveMiscData(miscSettings(), m_state.document.workingCopy());
}

void MainWindow::LoadMiscData()
{
    season::MiscSettings settings = miscSettings();
    season::LoadMiscData(m_state.document.workingCopy(), settings);
    showMiscSettings(settings);
}

game::ui::MiscSettingsPage* MainWindow::miscSettingsPage()
{
    return &m_misc->page();
}

void MainWindow::whenMiscSettingsPageMade(std::function<void(game::ui::MiscSettingsPage&)> hookUp)
{
    m_misc->whenMade(std::move(hookUp));
}

season::MiscSettings MainWindow::miscSettings() const
{
    const game::ui::MiscSettingsPage* page = m_misc->ifMade();
    return page != nullptr ? page->settings() : m_miscShown;
}

void MainWindow::showMiscSettings(const season::MiscSettings& settings)
{
    if (game::ui::MiscSettingsPage* page = m_misc->ifMade())
        page->setSettings(settings);
    else
        m_miscShown = shownAfter(m_miscShown, settings);
}

void MainWindow::showAids(const QString& aids)
{
    if (game::ui::MiscSettingsPage* page = m_misc->ifMade())
        page->ShowAids(aids);
    else
        m_miscShown.aids = season::aidsShownAfter(m_miscShown.aids, aids);
}

void MainWindow::showDefaultAids()
{
    showAids(season::defaultAidsString());
}

void MainWindow::writeBack()
{
    if (m_state.document.currentSlot != 0)
        SaveTrackData(m_state.document.currentSlot);
    SaveMiscData();
}

void MainWindow::LoadSeason()
{
    m_treeCommands->LoadSeason();
}

void MainWindow::selectRoot()
{
    m_treeCommands->selectRoot();
}

void MainWindow::hookUpSeasonTree()
{
    season::ui::SeasonTreeHost host {
        m_state.messages,
        m_state.document,
        [this]() -> season::ui::TrackDataPage& { return m_trackData->page(); },
        [this] { return m_trackData->ifMade(); },
        *m_tabs,
        *m_menuPics,
        m_state.programDir,
        [this](const QString& path) { m_menuPics->showPicture(path); },
        [this](int tab) {
            m_menuPics->tabPic()->setCurrentIndex(tab);
            m_menuPics->tabPic_Click();
        },
        [this](bool up, bool down) {
            m_gate.set(toolbarButton(ToolbarButton::Up), CommandGate::Selection, up);
            m_gate.set(toolbarButton(ToolbarButton::Down), CommandGate::Selection, down);
        },
        [this] { LoadMiscData(); },
        [this] { m_filePane->Drive1()->setFocus(Qt::OtherFocusReason); },
    };
    m_treeCommands = new season::ui::SeasonTreeCommands(*m_tree, std::move(host), this);
    m_trackData->whenMade([this](season::ui::TrackDataPage& page) { m_treeCommands->watchNameBox(page); });
    for (const bool up : { true, false }) {
        connect(toolbarButton(up ? ToolbarButton::Up : ToolbarButton::Down), &QAction::triggered, this,
            [this, up] { m_treeCommands->MoveTrack(up); });
    }
    // A track opened in the file manager goes into the first free slot.
    connect(m_filePane, &track::ui::FileManagerPane::trackOpened, m_treeCommands,
        &season::ui::SeasonTreeCommands::openTrack);
}

// ---------------------------------------------------------------------------------------------
// Season documents

void MainWindow::mnuNew_Click()
{
    if (!askToSaveChanges())
        return;
    const bool made = runGuarded(m_state.messages, QStringLiteral("mnuNew_Click()"), [this] {
        m_import->unloadDialog();
        m_export->unloadDialog();
        selectRoot();
        m_state.document.NewWorkingCopy();
        LoadSeason();
        setWindowTitle(untitledTitle());
    });
    if (made)
        markSeasonUnchanged();
    else
        refreshUnsavedMarker();
}

void MainWindow::mnuOpen_Click()
{
    // Asked before the open dialog, as the season on screen is still the one asked about.
    if (!askToSaveChanges())
        return;
    const QString path = m_state.file.ShowOpen(
        QStringLiteral("Supported Files (*.vls;*.set)|*.vls;*.set|Gp2 Velmora Files (*.vls)|*.vls|"
                       "TrackSet Files (*.set)|*.set|All Files (*.*)|*.*|"),
        this, seasonDialogFolder(m_state.registry), QString(), QString());
    if (path.isEmpty())
        return;
    rememberSeasonFolder(m_state.registry, path);
    ShowFiles(path);
}

void MainWindow::ShowFiles(const QString& file)
{
    season::SeasonDocument::OpenResult result = season::SeasonDocument::OpenResult::NotSupported;
    const bool opened = runGuarded(m_state.messages, QStringLiteral("ShowFiles()"), [this, &file, &result] {
        result = m_state.document.ShowFiles(file);
        if (result == season::SeasonDocument::OpenResult::NotSupported) {
            m_state.messages.information(notSupportedText(file));
            return;
        }
        setWindowTitle(documentTitle(harnix::FileTools::GetFilePart(file, harnix::GetFileName)));
        season::AddRecentFile(m_state.registry, file);
        LoadSeason();
        LoadMiscData();
        LoadRecent();
    });
    // A converted season has no document to compare with: it stays changed until saved.
    if (opened && result == season::SeasonDocument::OpenResult::Season)
        markSeasonUnchanged();
    else
        refreshUnsavedMarker();
}

void MainWindow::mnuSave_Click()
{
    saveDocument();
}

bool MainWindow::saveDocument()
{
    bool saved = false;
    runGuarded(m_state.messages, QStringLiteral("mnuSave_Click()"), [this, &saved] {
        writeBack();
        SaveMiscData();
        if (m_state.document.isUntitled()) {
            saved = SaveFileAs();
            return;
        }
        m_state.document.Save();
        saved = true;
    });
    refreshUnsavedMarker();
    return saved;
}

void MainWindow::mnuSaveas_Click()
{
    runGuarded(m_state.messages, QStringLiteral("SaveFileAs()"), [this] { writeBack(); });
    SaveFileAs();
}

bool MainWindow::SaveFileAs()
{
    bool saved = false;
    runGuarded(m_state.messages, QStringLiteral("SaveFileAs()"), [this, &saved] {
        const QString path = m_state.file.ShowSave(QStringLiteral("Velmora Files (*.vls)|*.vls|All Files (*.*)|*.*|"),
            QStringLiteral("vls"), this, seasonDialogFolder(m_state.registry), QString(), QString());
        if (path.isEmpty())
            return;
        rememberSeasonFolder(m_state.registry, path);
        m_state.document.saveAs(path);
        season::AddRecentFile(m_state.registry, m_state.document.documentPath());
        LoadRecent();
        setWindowTitle(documentTitle(m_state.document.documentName()));
        saved = true;
    });
    refreshUnsavedMarker();
    return saved;
}

void MainWindow::mnuShortOpen_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    const QString path = menuEntry(recentEntry(index))->data().toString();
    if (!m_state.file.FileExists(path))
        m_state.messages.critical(QStringLiteral("The file \"") + path + QStringLiteral("\" was not found."));
    else if (askToSaveChanges())
        ShowFiles(path);
}

bool MainWindow::OpenCommandFile(const QString& path)
{
    // At start-up there is no season yet, so nothing to ask about.
    if (!askToSaveChanges())
        return false;
    bool refused = false;
    const bool opened = runGuarded(m_state.messages, QStringLiteral("OpenCommandFile()"), [this, &path, &refused] {
        // A file that opens but holds no season is refused as File > Open refuses it: taken as a
        // named season, the next Save would write over it. One that does not open is the copy's error.
        if (QFile file(path); file.open(QIODevice::ReadOnly) && !season::SeasonDocument::isSeasonDocument(path)) {
            refused = true;
            m_state.messages.information(notSupportedText(path));
            return;
        }
        m_state.document.OpenCommandFile(path);
        LoadSeason();
        season::AddRecentFile(m_state.registry, m_state.document.documentPath());
        LoadRecent();
        setWindowTitle(documentTitle(m_state.document.documentName().trimmed()));
    });
    if (opened && !refused)
        markSeasonUnchanged();
    else
        refreshUnsavedMarker();
    return opened && !refused;
}

void MainWindow::setRecentEntry(int index, const QString& path)
{
    QAction* entry = menuEntry(recentEntry(index));
    entry->setText(menuCaption(harnix::FileTools::GetFilePart(path, harnix::GetFileName)));
    entry->setData(path);
    entry->setVisible(!path.isEmpty());
}

void MainWindow::LoadRecent()
{
    const std::optional<QStringList> recent = season::LoadRecent(m_state.registry);
    if (!recent)
        return; // the menu keeps what it shows
    menuEntry(MenuEntry::RecentSeparator)->setVisible(true);
    for (int i = 1; i <= 3; ++i)
        setRecentEntry(i, i <= recent->size() ? recent->at(i - 1) : QString());
}

void MainWindow::mnuExit_Click()
{
    close();
}

void MainWindow::cleanUp()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    m_state.document.cleanUp();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Cancel, or a Save that did not happen, keeps the window and the season.
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    cleanUp();
    // Size and place for the next start (of a maximised window, its normal size as well).
    saveWindowGeometry(m_state.registry, Setting::WindowGeometry, *this);
    // Every other window of the program ends with this one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Unsaved changes

QList<season::IniValue> MainWindow::onScreenValues() const
{
    QList<season::IniValue> values;
    const int slot = m_state.document.currentSlot;
    if (slot >= 1 && slot <= 16)
        values = trackDataValues(slot, trackDataPage()->slotData());
    values += miscDataValues(miscSettings());
    return values;
}

bool MainWindow::hasUnsavedChanges() const
{
    return m_state.document.hasUnsavedChanges(onScreenValues());
}

void MainWindow::refreshUnsavedMarker()
{
    setWindowModified(hasUnsavedChanges());
}

void MainWindow::markSeasonUnchanged()
{
    m_state.document.markUnchanged(onScreenValues());
    refreshUnsavedMarker();
}

bool MainWindow::askToSaveChanges()
{
    const bool changed = hasUnsavedChanges();
    setWindowModified(changed); // the title agrees with the question
    if (!changed)
        return true;
    const QString name = m_state.document.isUntitled() ? QStringLiteral("Untitled") : m_state.document.documentName();
    const harnix::Messages::Answer answer
        = m_state.messages.question(QStringLiteral("Save changes to ") + name + QLatin1Char('?'),
            harnix::Messages::Buttons::SaveDiscardCancel, harnix::Messages::Icon::Warning);
    switch (answer) {
    case harnix::Messages::Answer::Save:
        return saveDocument();
    case harnix::Messages::Answer::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::watchForUnsavedChanges()
{
    // Edits reach the working copy from many places (pages, tree, dialogs); once the command or
    // the input that caused one has been handled, the season is compared again.
    m_markerTimer = new QTimer(this);
    m_markerTimer->setSingleShot(true);
    m_markerTimer->setInterval(0);
    connect(m_markerTimer, &QTimer::timeout, this, &MainWindow::refreshUnsavedMarker);
    for (QAction* action : m_menuEntries)
        connect(action, &QAction::triggered, m_markerTimer, qOverload<>(&QTimer::start));
    for (QAction* action : m_toolbarButtons)
        connect(action, &QAction::triggered, m_markerTimer, qOverload<>(&QTimer::start));
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
    case QEvent::Wheel:
        if (m_markerTimer != nullptr)
            m_markerTimer->start();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Settings and shell commands

void MainWindow::mnuEdit_Click(int index)
{
    runGuarded(m_state.messages, QStringLiteral("mnuEdit_Click()"), [this, index] {
        switch (index) {
        case 0:
            // A cancelled choice keeps the directory the program had.
            if (!SelectGameLocation().isEmpty())
                DetectEdition();
            return;
        case 1: {
            QString folder = m_state.file.BrowseFolders(QStringLiteral("Select Track Directory"), this);
            if (folder.isEmpty())
                return;
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
            writeSetting(m_state.registry, Setting::TrackPath, folder);
            // The folder is listed here, not the root of its drive.
            m_state.suppressDriveListing = true;
            m_filePane->setDrive(folder);
            m_state.suppressDriveListing = false;
            m_state.currentDir = folder;
            m_filePane->ListFiles(3);
            return;
        }
        case 2: {
            const QString editor = m_state.file.ShowOpen(QStringLiteral("Gp2 Track Editor (*.exe)|*.exe|"), this,
                QString(), QStringLiteral("Select Gp2 Track Editor"), QString());
            if (editor.isEmpty())
                return;
            writeSetting(m_state.registry, Setting::TrackEdit, editor);
            setTrackEditor(editor);
            return;
        }
        case 4: {
            const QString program
                = m_state.file.ShowOpen(QStringLiteral("All Application Files (*.exe)|*.exe|Gp2 (gp2.exe)|gp2.exe|"
                                                       "Gp2Lap (gp2lap.exe)|gp2lap.exe|"),
                    this, m_state.gp2Dir, QStringLiteral("Select Application"), QString());
            if (program.isEmpty())
                return;
            setRunGp2Path(program);
            writeSetting(m_state.registry, Setting::RunGp2, program);
            return;
        }
        default:
            return;
        }
    });
}

void MainWindow::mnuView_Click(int index)
{
    if (index >= 3 && index <= 5) {
        for (int i = 3; i <= 5; ++i)
            menuEntry(viewEntry(i))->setChecked(i == index);
        writeSetting(m_state.registry, Setting::ToolBar, index);
        // The file list takes the view when it is part of the window.
        m_state.fileListView = index;
        m_filePane->setView(index);
    } else if (index == 7) {
        QAction* entry = menuEntry(MenuEntry::FlatToolbar);
        const bool flat = !isFlatToolbar(m_toolbar);
        entry->setChecked(flat);
        ToggleFlatToolbar(m_toolbar);
        ToggleFlatToolbar(m_filePane->Toolbar2());
        writeSetting(m_state.registry, Setting::FlatToolbar, flat ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

void MainWindow::Home()
{
    runGuarded(m_state.messages, QStringLiteral("Home()"), [this] {
        const QString trackPath = readSettingText(m_state.registry, Setting::TrackPath);
        if (trackPath.isEmpty() || !m_state.file.FileExists(trackPath))
            return;
        m_filePane->setDrive(trackPath);
        m_state.currentDir = trackPath;
        m_filePane->ListFiles(3);
        m_filePane->setUpEnabled(true);
    });
}

void MainWindow::runGp2Command()
{
    runGuarded(m_state.messages, QStringLiteral("RunGp2()"), [this] {
        RunGp2(m_state.runGp2Path, game::readDosSettings(m_state.registry), m_state.gp2Dir, m_state.messages);
    });
}

HelpWindow* MainWindow::ensureHelpWindow()
{
    if (m_help == nullptr)
        m_help
            = new HelpWindow(m_state.helpDir.isEmpty() ? m_state.programDir + QStringLiteral("/help") : m_state.helpDir,
                &m_state.registry, this);
    return m_help;
}

void MainWindow::showHelp()
{
    ensureHelpWindow()->showContents();
}

void MainWindow::showHelpFor(QWidget* from)
{
    // A modal dialog (or a message box over one) keeps the help usable beside it.
    ensureHelpWindow()->showPage(helpPageFor(from), QApplication::activeModalWidget());
}

void MainWindow::openWebSite()
{
    if (!m_webSite.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(m_webSite));
}

void MainWindow::showAbout()
{
    runGuarded(m_state.messages, QStringLiteral("mnuHelp_Click()"), [this] {
        AboutDialog about(m_state.registry, this);
        about.exec();
    });
}

void MainWindow::showDosSettings()
{
    runGuarded(m_state.messages, QStringLiteral("mnuDosSettings_Click()"), [this] {
        game::ui::DosSettingsDialog dialog(m_state.file, m_state.registry, m_state.messages, this);
        dialog.exec();
    });
}

// ---------------------------------------------------------------------------------------------
// What the start-up sets

void MainWindow::setGp2Directory(const QString& dir)
{
    m_state.gp2Dir = dir;
    const bool known = !dir.isEmpty();
    if (known)
        m_panels[2]->setText(QStringLiteral("Gp2 Directory: ") + dir);
    for (ToolbarButton button : { ToolbarButton::Import, ToolbarButton::Export, ToolbarButton::JamCheck })
        m_gate.set(toolbarButton(button), CommandGate::Game, known);
    for (MenuEntry entry : { MenuEntry::ImportData, MenuEntry::ExportData, MenuEntry::RestoreGameFiles,
             MenuEntry::PopupJamCheck, MenuEntry::JamCheck })
        m_gate.set(menuEntry(entry), CommandGate::Game, known);
    gatePageGameButtons();
}

void MainWindow::gatePageGameButtons()
{
    const bool known = !m_state.gp2Dir.isEmpty();
    if (game::ui::MiscSettingsPage* misc = m_misc->ifMade()) {
        m_gate.set(misc->exportButton(), CommandGate::Game, known);
        m_gate.set(misc->importButton(), CommandGate::Game, known);
    }
    if (season::ui::TrackDataPage* trackData = m_trackData->ifMade())
        m_gate.set(trackData->jamCheckButton(), CommandGate::Game, known);
}

QString MainWindow::SelectGameLocation()
{
    // The stored values: during the start-up the window holds neither yet.
    const QString oldDir = readSettingText(m_state.registry, Setting::Gp2Path);
    QString dir = game::SelectGameLocation(m_state.file, m_state.messages, this, m_state.registry);
    if (dir.isEmpty())
        return dir;
    setGp2Directory(dir);
    // The game's own gp2.exe follows the game; a program the user chose stays.
    const QString runGp2 = readSettingText(m_state.registry, Setting::RunGp2);
    const QString moved = followGameFolder(runGp2, oldDir, dir);
    if (moved != runGp2) {
        writeSetting(m_state.registry, Setting::RunGp2, moved);
        setRunGp2Path(moved);
    }
    return dir;
}

void MainWindow::DetectEdition()
{
    // An unknown gp2.exe leaves the panel as it was; the user has been told.
    const int version = game::DetectEdition(m_state.game, m_state.messages);
    if (version != 0)
        m_panels[1]->setText(game::editionStatusText(version));
}

void MainWindow::setRunGp2Path(const QString& path)
{
    m_state.runGp2Path = path;
    toolbarPosition(18)->setToolTip(path);
}

void MainWindow::setTrackEditor(const QString& tag)
{
    QAction* editTrack = menuEntry(MenuEntry::EditTrack);
    editTrack->setData(tag);
    m_gate.set(editTrack, CommandGate::Setting, true);
}

void MainWindow::setWebSite(const QString& address)
{
    m_webSite = address.trimmed();
    m_gate.set(menuEntry(MenuEntry::WebSite), CommandGate::Setting, !m_webSite.isEmpty());
}

} // namespace velmora::app
