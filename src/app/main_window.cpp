#include "app/main_window.h"
#include "namespaces.h"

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
#include "app/run_gp2.h"
#include "app/season_tools_hookup.h"
#include "app/settings_keys.h"
#include "app/setup_hookup.h"
#include "app/shell_styles.h"
#include "game/game_install.h"
#include "game/ui/add_exe.h"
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
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

namespace velmora::app {

namespace {

// The main window is 9075 x 6780 twips; the tree 3135 twips wide (15 twips to the pixel).
constexpr QSize kWindowSize(605, 452);
constexpr int kTreeWidth = 209;

struct ToolbarButton {
    const char* key; // nullptr for a separator
    const char* toolTip;
    QStyle::StandardPixmap icon;
};

// Toolbar1 by position 1-23.
constexpr ToolbarButton kToolbar[] = {
    { "New", "New", QStyle::SP_FileIcon },
    { "Open", "Open", QStyle::SP_DialogOpenButton },
    { "Save", "Save", QStyle::SP_DialogSaveButton },
    { nullptr, nullptr, QStyle::SP_CustomBase },
    { "Import", "Import data from Gp2", QStyle::SP_ArrowLeft },
    { "Export", "Export data to Gp2", QStyle::SP_ArrowRight },
    { nullptr, nullptr, QStyle::SP_CustomBase },
    { "Gp2Edit", "Add/Edit Gp2Edit file", QStyle::SP_FileDialogContentsView },
    { nullptr, nullptr, QStyle::SP_CustomBase },
    { "JamCheck", "Jam Check", QStyle::SP_FileDialogInfoView },
    { "Setup", "CC Car Settings", QStyle::SP_FileDialogDetailedView },
    { "Backup", "Backup a Track", QStyle::SP_DriveHDIcon },
    { nullptr, nullptr, QStyle::SP_CustomBase },
    { "Home", "Goto default track directory", QStyle::SP_DirHomeIcon },
    { "Down", "Move track down one level", QStyle::SP_ArrowDown },
    { "Up", "Move track up one level", QStyle::SP_ArrowUp },
    { nullptr, nullptr, QStyle::SP_CustomBase },
    { "Gp2", "Run Gp2", QStyle::SP_MediaPlay },
    { nullptr, nullptr, QStyle::SP_CustomBase },
    { "Help", "Help", QStyle::SP_MessageBoxQuestion },
    { nullptr, nullptr, QStyle::SP_CustomBase },
    { "Exit", "Exit", QStyle::SP_DialogCloseButton },
    { nullptr, nullptr, QStyle::SP_CustomBase },
};

QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

// A file name shown as a menu caption: "&" is no mnemonic there.
QString menuCaption(const QString& text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

MainWindow::MainWindow(Messages& messages, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_state(messages, dialogs, programDirectory())
    , m_gate(this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(untitledTitle());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(kWindowSize);

    buildToolbar();
    buildMenus();
    buildPopupMenu();
    buildPages();
    buildStatusBar();
    hookUpSeasonTree();
    hookUpCCSettings(*this);
    hookUpJamCheck(*this);
    hookUpBackupAndUninstall(*this);
    hookUpGameImport(*this);
    hookUpExport(*this);
    hookUpLapTimes(*this);
    hookUpSetupCommands(*this);
    hookUpSeasonTools(*this);
}

MainWindow::~MainWindow()
{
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

    for (const ToolbarButton& button : kToolbar) {
        if (button.key == nullptr) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(button.key);
        QAction* action = m_toolbar->addAction(style()->standardIcon(button.icon), QString::fromLatin1(button.toolTip));
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(QString::fromLatin1(button.toolTip));
    }
    setRaisedToolbar(m_toolbar);

    connect(toolbarButton(QStringLiteral("New")), &QAction::triggered, this, [this] { mnuNew_Click(); });
    connect(toolbarButton(QStringLiteral("Open")), &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(toolbarButton(QStringLiteral("Save")), &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(toolbarButton(QStringLiteral("Home")), &QAction::triggered, this, [this] { Home(); });
    connect(toolbarButton(QStringLiteral("Gp2")), &QAction::triggered, this, [this] { RunGp2Command(); });
    connect(toolbarButton(QStringLiteral("Help")), &QAction::triggered, this, [this] { ShowHelp(); });
    connect(toolbarButton(QStringLiteral("Exit")), &QAction::triggered, this, [this] { mnuExit_Click(); });
    for (const char* key : { "Import", "Export", "Gp2Edit", "JamCheck", "Setup", "Backup", "Down", "Up" })
        awaitCommand(toolbarButton(QString::fromLatin1(key)));
}

QAction* MainWindow::addEntry(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void MainWindow::awaitCommand(QObject* entry)
{
    m_gate.set(entry, CommandGate::Connected, false);
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(addEntry(file, QStringLiteral("mnuNew"), QStringLiteral("&New"), ctrl(Qt::Key_N)), &QAction::triggered,
        this, [this] { mnuNew_Click(); });
    connect(addEntry(file, QStringLiteral("mnuOpen"), QStringLiteral("&Open..."), ctrl(Qt::Key_O)), &QAction::triggered,
        this, [this] { mnuOpen_Click(); });
    connect(addEntry(file, QStringLiteral("mnuSave"), QStringLiteral("&Save"), ctrl(Qt::Key_S)), &QAction::triggered,
        this, [this] { mnuSave_Click(); });
    connect(addEntry(file, QStringLiteral("mnuSaveas"), QStringLiteral("Save &as...")), &QAction::triggered, this,
        [this] { mnuSaveas_Click(); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    QMenu* import = file->addMenu(QStringLiteral("&Import"));
    import->setObjectName(QStringLiteral("mnuImportMenu"));
    awaitCommand(addEntry(import, QStringLiteral("mnuImport"), QStringLiteral("Data &from Gp2..."), ctrl(Qt::Key_F)));
    awaitCommand(addEntry(import, QStringLiteral("mnuImpRec"), QStringLiteral("&Lap time data from .rec file...")));
    QMenu* exportMenu = file->addMenu(QStringLiteral("&Export"));
    exportMenu->setObjectName(QStringLiteral("mnuExportMenu"));
    awaitCommand(addEntry(exportMenu, QStringLiteral("mnuExport"), QStringLiteral("&Data to Gp2..."), ctrl(Qt::Key_D)));
    awaitCommand(addEntry(exportMenu, QStringLiteral("mnuExpRec"), QStringLiteral("&Lap time data to .rec file...")));
    QAction* recentSeparator = file->addSeparator();
    recentSeparator->setObjectName(QStringLiteral("mnuSep3"));
    recentSeparator->setVisible(false);
    for (int i = 1; i <= 3; ++i) {
        QAction* recent = addEntry(file, QStringLiteral("mnuShortOpen_") + QString::number(i), QString());
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, i] { mnuShortOpen_Click(i); });
    }
    file->addSeparator()->setObjectName(QStringLiteral("mnuSep4"));
    connect(addEntry(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), ctrl(Qt::Key_Q)), &QAction::triggered,
        this, [this] { mnuExit_Click(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEditMenu"));
    connect(addEntry(edit, QStringLiteral("mnuEdit_0"), QStringLiteral("&Gp2 Path...")), &QAction::triggered, this,
        [this] { mnuEdit_Click(0); });
    for (int index : { 1, 2 }) {
        const QString caption
            = index == 1 ? QStringLiteral("&Default Track Path...") : QStringLiteral("&Track Editor Path...");
        connect(addEntry(edit, QStringLiteral("mnuEdit_") + QString::number(index), caption), &QAction::triggered, this,
            [this, index] { mnuEdit_Click(index); });
    }
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEdit_3"));
    connect(addEntry(edit, QStringLiteral("mnuEdit_4"), QStringLiteral("Settings for \"Run Gp2\" Button...")),
        &QAction::triggered, this, [this] { mnuEdit_Click(4); });

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuViewMenu"));
    const QString viewCaptions[]
        = { QStringLiteral("&List"), QStringLiteral("&Details"), QStringLiteral("Lar&ge Icons") };
    for (int index = 3; index <= 5; ++index) {
        QAction* entry = addEntry(view, QStringLiteral("mnuView_") + QString::number(index), viewCaptions[index - 3]);
        entry->setCheckable(true);
        entry->setChecked(index == 3);
        connect(entry, &QAction::triggered, this, [this, index] {
            runGuarded(m_state.messages, QStringLiteral("mnuView_Click()"), [this, index] { mnuView_Click(index); });
        });
    }
    view->addSeparator()->setObjectName(QStringLiteral("mnuView_6"));
    QAction* flat = addEntry(view, QStringLiteral("mnuView_7"), QStringLiteral("&Flat Toolbar"));
    flat->setCheckable(true);
    connect(flat, &QAction::triggered, this,
        [this] { runGuarded(m_state.messages, QStringLiteral("mnuView_Click()"), [this] { mnuView_Click(7); }); });

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    awaitCommand(addEntry(tools, QStringLiteral("mnuRand"), QStringLiteral("&Random Season"), ctrl(Qt::Key_R)));
    awaitCommand(addEntry(tools, QStringLiteral("mnuPoint"), QStringLiteral("&Point Editor..."), ctrl(Qt::Key_P)));
    awaitCommand(addEntry(tools, QStringLiteral("mnuReset"), QStringLiteral("R&eset all records...")));
    tools->addSeparator();
    awaitCommand(addEntry(tools, QStringLiteral("mnuJamCheck2"), QStringLiteral("&Jam Check..."), ctrl(Qt::Key_J)));
    awaitCommand(addEntry(tools, QStringLiteral("mnuTrackSettings"), QStringLiteral("&CC Car Settings...")));
    QMenu* setup = tools->addMenu(QStringLiteral("Player Car Setup"));
    setup->setObjectName(QStringLiteral("mnuPCS"));
    awaitCommand(addEntry(setup, QStringLiteral("mnuSetupFile2"), QStringLiteral("Add Setup from File...")));
    awaitCommand(addEntry(setup, QStringLiteral("mnuNewSetup2"), QStringLiteral("Create New Setup...")));
    setup->addSeparator();
    for (const auto& [name, caption] : { std::pair { "mnuEditQSetup2", "Edit Qual Setup..." },
             std::pair { "mnuEditRSetup2", "Edit Race Setup..." }, std::pair { "mnuRemove2", "Remove Setup" } }) {
        QAction* entry = addEntry(setup, QString::fromLatin1(name), QString::fromLatin1(caption));
        awaitCommand(entry);
        m_gate.set(entry, CommandGate::Selection, false); // only for a track that holds setups
    }
    tools->addSeparator();
    awaitCommand(addEntry(tools, QStringLiteral("mnuBackup"), QStringLiteral("&Backup Track..."), ctrl(Qt::Key_B)));
    awaitCommand(addEntry(tools, QStringLiteral("mnuToolUninstall"), QStringLiteral("&Uninstall Track")));
    tools->addSeparator();
    QAction* gp2Edit = addEntry(tools, QStringLiteral("mnuGp2Edit"), QStringLiteral("A&dd/Edit Gp2Edit File..."));
    for (QAction* entry : { gp2Edit, toolbarButton(QStringLiteral("Gp2Edit")) }) {
        m_gate.set(entry, CommandGate::Connected, true);
        connect(entry, &QAction::triggered, this, [this] {
            // The dialog works on [Misc] of the working copy, so what the pages show goes there first.
            if (runGuarded(m_state.messages, QStringLiteral("AddExe()"), [this] { WriteBack(); }))
                AddExe({ m_state.messages, m_state.file, m_state.registry, m_state.document.workingCopy(), this });
        });
    }

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelpMenu"));
    connect(addEntry(help, QStringLiteral("mnuHelp_0"), QStringLiteral("&Help..."), QKeySequence(Qt::Key_F1)),
        &QAction::triggered, this, [this] { ShowHelp(); });
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelp_1"));
    QAction* web = addEntry(help, QStringLiteral("mnuHelp_2"), QStringLiteral("Gp2 Velmora on the &Web"));
    connect(web, &QAction::triggered, this, [this] { OpenWebSite(); });
    m_gate.set(web, CommandGate::Setting, false); // until an address is set
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelp_3"));
    connect(addEntry(help, QStringLiteral("mnuHelp_4"), QStringLiteral("A&bout...")), &QAction::triggered, this,
        [this] { ShowAbout(); });
}

void MainWindow::buildPopupMenu()
{
    // The file list's pop-up menu; its commands come with the file manager.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuJamCheck"), QStringLiteral("&Jam Check...")));
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuCCCarSetup"), QStringLiteral("&CC Car Settings...")));
    QMenu* setup = m_popup->addMenu(QStringLiteral("Player Car &Setup"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    awaitCommand(addEntry(setup, QStringLiteral("mnuSetupFile"), QStringLiteral("Add Setup from File...")));
    awaitCommand(addEntry(setup, QStringLiteral("mnuNewSetup"), QStringLiteral("Create New Setup...")));
    setup->addSeparator();
    for (const auto& [name, caption] : { std::pair { "mnuEditQSetup", "Edit Qual Setup..." },
             std::pair { "mnuEditRSetup", "Edit Race Setup..." }, std::pair { "mnuRemove", "Remove Setup" } }) {
        QAction* entry = addEntry(setup, QString::fromLatin1(name), QString::fromLatin1(caption));
        awaitCommand(entry);
        m_gate.set(entry, CommandGate::Selection, false);
    }
    m_popup->addSeparator();
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuPopBackup"), QStringLiteral("&Backup Track...")));
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuUninstall"), QStringLiteral("&Uninstall Track")));
    m_popup->addSeparator();
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuWriteChecksum"), QStringLiteral("&Write Checksum")));
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuViewChecksum"), QStringLiteral("&View Checksum...")));
    m_popup->addSeparator();
    QAction* editTrack = addEntry(m_popup, QStringLiteral("mnuOpenFile"), QStringLiteral("&Edit Track..."));
    awaitCommand(editTrack);
    m_gate.set(editTrack, CommandGate::Setting, false); // until a track editor is known
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuRename"), QStringLiteral("&Rename File")));
    awaitCommand(addEntry(m_popup, QStringLiteral("mnuDeleteFile"), QStringLiteral("&Delete File")));
}

void MainWindow::buildPages()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    m_tree = new SeasonTree(central);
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
    m_trackData = new TrackDataPage(m_tabs);
    m_trackData->setObjectName(QStringLiteral("fraData"));
    m_menuPics = new MenuPicsPage(
        [this] {
            const SlotData slot = m_trackData->slotData();
            return std::pair { slot.bPic, slot.sPic };
        },
        m_tabs);
    m_misc = new MiscSettingsPage(m_state.messages, m_tabs);
    m_misc->setObjectName(QStringLiteral("fraMisc"));
    m_lapTime = new QWidget(m_tabs);
    m_lapTime->setObjectName(QStringLiteral("fraLapTime"));

    m_tabs->addTab(m_fileManager, QStringLiteral("File Manager"));
    m_tabs->addTab(m_trackData, QStringLiteral("Track Data"));
    m_tabs->addTab(m_menuPics, QStringLiteral("Menu Pics"));
    m_tabs->addTab(m_misc, QStringLiteral("Misc Settings"));
    m_tabs->addTab(m_lapTime, QStringLiteral("Lap Time Database"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { tabMain_Click(); });
    fitPageCaptions();

    // No slot is shown yet: nothing on these two pages could reach the season.
    m_trackData->setEnabled(false);
    m_menuPics->setEnabled(false);

    connect(m_menuPics, &MenuPicsPage::pictureTabsFocused, this, [this] {
        // The hidden Menu Pics frame took the focus while Track Data is shown.
        if (m_tabs->currentIndex() == TrackDataPageIndex) {
            if (auto* name = m_trackData->findChild<QLineEdit*>(QStringLiteral("txtName")))
                name->setFocus();
        }
    });

    // Export and import of the game settings need the game and come with the game transfers.
    awaitCommand(m_misc->exportButton());
    awaitCommand(m_misc->importButton());

    setCentralWidget(central);
}

void MainWindow::fitPageCaptions()
{
    // All five captions stand in one row beside the tree, as the window was laid out; a wide
    // system font gets a smaller one on the tab strip.
    QTabBar* bar = m_tabs->tabBar();
    const int room = kWindowSize.width() - kTreeWidth - 12;
    QFont font = bar->font();
    while (bar->sizeHint().width() > room && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        bar->setFont(font);
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QString texts[] = { untitledTitle(), QStringLiteral("Gp2 Version:"), QStringLiteral("Gp2 Directory:") };
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(texts[i], bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_Panel") + QString::number(i + 1));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
}

QAction* MainWindow::toolbarButton(const QString& key) const
{
    for (QAction* action : m_toolbar->actions()) {
        if (!action->isSeparator() && action->data().toString() == key)
            return action;
    }
    return nullptr;
}

QAction* MainWindow::toolbarPosition(int position) const
{
    const QList<QAction*> actions = m_toolbar->actions();
    return position >= 1 && position <= actions.size() ? actions.at(position - 1) : nullptr;
}

QLabel* MainWindow::statusPanel(int index) const
{
    return index >= 1 && index <= 3 ? m_panels[index - 1] : nullptr;
}

QAction* MainWindow::menuEntry(const QString& name) const
{
    return findChild<QAction*>(name);
}

// ---------------------------------------------------------------------------------------------
// Page switch

void MainWindow::tabMain_Click()
{
    const int page = m_tabs->currentIndex();
    applyPageCommands(page);
    if (page == FileManagerPage)
        leaveSlot();
    // The box shows the picture of the picture tab that is selected, not the last one loaded.
    if (page == MenuPicsPageIndex)
        m_menuPics->tabPic_Click();
    if (!m_state.StartingUp)
        refreshMiscPage();
}

void MainWindow::applyPageCommands(int page)
{
    const bool fileManager = page == FileManagerPage;
    const bool trackTools = page == FileManagerPage || page == TrackDataPageIndex;
    m_gate.set(menuEntry(QStringLiteral("mnuRand")), CommandGate::Page, fileManager);
    m_gate.set(toolbarButton(QStringLiteral("Home")), CommandGate::Page, fileManager);
    for (const char* name : { "mnuTrackSettings", "mnuBackup", "mnuJamCheck2" })
        m_gate.set(menuEntry(QString::fromLatin1(name)), CommandGate::Page, trackTools);
    for (const char* key : { "Backup", "Setup", "JamCheck" })
        m_gate.set(toolbarButton(QString::fromLatin1(key)), CommandGate::Page, trackTools);
    if (fileManager) {
        m_gate.set(toolbarButton(QStringLiteral("Up")), CommandGate::Selection, false);
        m_gate.set(toolbarButton(QStringLiteral("Down")), CommandGate::Selection, false);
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
    m_trackData->ClearText();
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
        season::SaveTrackData(slot, m_trackData->slotData(), m_state.document.workingCopy());
}

void MainWindow::SaveMiscData()
{
    season::SaveMiscData(m_misc->settings(), m_state.document.workingCopy());
}

void MainWindow::LoadMiscData()
{
    MiscSettings settings = m_misc->settings();
    season::LoadMiscData(m_state.document.workingCopy(), settings);
    m_misc->setSettings(settings);
}

void MainWindow::WriteBack()
{
    if (m_state.document.currentSlot != 0)
        SaveTrackData(m_state.document.currentSlot);
    SaveMiscData();
}

void MainWindow::LoadSeason()
{
    m_treeCommands->LoadSeason();
}

void MainWindow::SelectRoot()
{
    m_treeCommands->SelectRoot();
}

void MainWindow::hookUpSeasonTree()
{
    SeasonTreeHost host {
        m_state.messages,
        m_state.document,
        *m_trackData,
        *m_tabs,
        *m_menuPics,
        m_state.ProgramDir,
        [this](const QString& path) { m_menuPics->showPicture(path); },
        [this](int tab) {
            m_menuPics->tabPic()->setCurrentIndex(tab);
            m_menuPics->tabPic_Click();
        },
        [this](bool up, bool down) {
            m_gate.set(toolbarButton(QStringLiteral("Up")), CommandGate::Selection, up);
            m_gate.set(toolbarButton(QStringLiteral("Down")), CommandGate::Selection, down);
        },
        [this] { LoadMiscData(); },
    };
    m_treeCommands = new SeasonTreeCommands(*m_tree, std::move(host), this);
    for (const bool up : { true, false }) {
        QAction* button = toolbarButton(up ? QStringLiteral("Up") : QStringLiteral("Down"));
        m_gate.set(button, CommandGate::Connected, true);
        connect(button, &QAction::triggered, this, [this, up] { m_treeCommands->MoveTrack(up); });
    }
    // A track opened in the file manager goes into the first free slot.
    if (auto* pane = findChild<FileManagerPane*>())
        connect(pane, &FileManagerPane::trackOpened, m_treeCommands, &SeasonTreeCommands::OpenTrack);
}

// ---------------------------------------------------------------------------------------------
// Season documents

void MainWindow::mnuNew_Click()
{
    runGuarded(m_state.messages, QStringLiteral("mnuNew_Click()"), [this] {
        unloadImportDialog(*this);
        unloadExportDialog(*this);
        SelectRoot();
        m_state.document.NewWorkingCopy();
        LoadSeason();
        setWindowTitle(untitledTitle());
    });
}

void MainWindow::mnuOpen_Click()
{
    const QString path = m_state.file.ShowOpen(
        QStringLiteral("Supported Files (*.vls;*.set)|*.vls;*.set|Gp2 Velmora Files (*.vls)|*.vls|"
                       "TrackSet Files (*.set)|*.set|All Files (*.*)|*.*|"),
        this, QString(), QString(), QString());
    if (!path.isEmpty())
        ShowFiles(path);
}

void MainWindow::ShowFiles(const QString& file)
{
    runGuarded(m_state.messages, QStringLiteral("ShowFiles()"), [this, &file] {
        if (m_state.document.ShowFiles(file) == SeasonDocument::OpenResult::NotSupported) {
            m_state.messages.information(QStringLiteral("This file is not supported by Gp2 Velmora."));
            return;
        }
        setWindowTitle(documentTitle(clsFile::GetFilePart(file, GetFileName)));
        AddRecentFile(m_state.registry, file);
        LoadSeason();
        LoadMiscData();
        LoadRecent();
    });
}

void MainWindow::mnuSave_Click()
{
    runGuarded(m_state.messages, QStringLiteral("mnuSave_Click()"), [this] {
        WriteBack();
        SaveMiscData();
        if (m_state.document.isUntitled()) {
            SaveFileAs();
            return;
        }
        m_state.document.Save();
    });
}

void MainWindow::mnuSaveas_Click()
{
    runGuarded(m_state.messages, QStringLiteral("SaveFileAs()"), [this] { WriteBack(); });
    SaveFileAs();
}

void MainWindow::SaveFileAs()
{
    runGuarded(m_state.messages, QStringLiteral("SaveFileAs()"), [this] {
        const QString path = m_state.file.ShowSave(QStringLiteral("Velmora Files (*.vls)|*.vls|All Files (*.*)|*.*|"),
            QStringLiteral("vls"), this, QString(), QString(), QString());
        if (path.isEmpty())
            return;
        m_state.document.SaveAs(path);
        AddRecentFile(m_state.registry, m_state.document.documentPath());
        LoadRecent();
        setWindowTitle(documentTitle(m_state.document.documentName()));
    });
}

void MainWindow::mnuShortOpen_Click(int index)
{
    QAction* entry = menuEntry(QStringLiteral("mnuShortOpen_") + QString::number(index));
    if (entry == nullptr)
        return;
    const QString path = entry->data().toString();
    if (m_state.file.FileExists(path))
        ShowFiles(path);
    else
        m_state.messages.critical(QStringLiteral("The file \"") + path + QStringLiteral("\" was not found."));
}

bool MainWindow::OpenCommandFile(const QString& path)
{
    return runGuarded(m_state.messages, QStringLiteral("OpenCommandFile()"), [this, &path] {
        m_state.document.OpenCommandFile(path);
        LoadSeason();
        AddRecentFile(m_state.registry, m_state.document.documentPath());
        LoadRecent();
        setWindowTitle(documentTitle(m_state.document.documentName().trimmed()));
    });
}

void MainWindow::setRecentEntry(int index, const QString& path)
{
    QAction* entry = menuEntry(QStringLiteral("mnuShortOpen_") + QString::number(index));
    entry->setText(menuCaption(clsFile::GetFilePart(path, GetFileName)));
    entry->setData(path);
    entry->setVisible(!path.isEmpty());
}

void MainWindow::LoadRecent()
{
    const std::optional<QStringList> recent = season::LoadRecent(m_state.registry);
    if (!recent)
        return; // the menu keeps what it shows
    menuEntry(QStringLiteral("mnuSep3"))->setVisible(true);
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
    m_state.document.CleanUp();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    cleanUp();
    // Every other window of the program ends with this one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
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
            m_state.SuppressDriveListing = true;
            m_filePane->setDrive(folder);
            m_state.SuppressDriveListing = false;
            m_state.CurrentDir = folder;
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
                    this, m_state.Gp2Dir, QStringLiteral("Select Application"), QString());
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
            menuEntry(QStringLiteral("mnuView_") + QString::number(i))->setChecked(i == index);
        writeSetting(m_state.registry, Setting::ToolBar, index);
        // The file list takes the view when it is part of the window.
        m_state.FileListView = index;
        m_filePane->setView(index);
    } else if (index == 7) {
        QAction* entry = menuEntry(QStringLiteral("mnuView_7"));
        const bool flat = !isFlatToolbar(m_toolbar);
        entry->setChecked(flat);
        ToggleFlatToolbar(m_toolbar);
        ToggleFlatToolbar(findChild<QToolBar*>(QStringLiteral("Toolbar2")));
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
        m_state.CurrentDir = trackPath;
        m_filePane->ListFiles(3);
        m_filePane->setUpEnabled(true);
    });
}

void MainWindow::RunGp2Command()
{
    RunGp2(m_state.RunGp2Path);
}

void MainWindow::ShowHelp()
{
    if (m_help == nullptr)
        m_help = new HelpWindow(
            m_state.HelpDir.isEmpty() ? m_state.ProgramDir + QStringLiteral("/help") : m_state.HelpDir, this);
    m_help->showContents();
}

void MainWindow::OpenWebSite()
{
    if (!m_webSite.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(m_webSite));
}

void MainWindow::ShowAbout()
{
    runGuarded(m_state.messages, QStringLiteral("mnuHelp_Click()"), [this] {
        AboutDialog about(m_state.registry, this);
        about.exec();
    });
}

// ---------------------------------------------------------------------------------------------
// What the start-up sets

void MainWindow::setGp2Directory(const QString& dir)
{
    m_state.Gp2Dir = dir;
    const bool known = !dir.isEmpty();
    if (known)
        m_panels[2]->setText(QStringLiteral("Gp2 Directory: ") + dir);
    for (const char* key : { "Import", "Export", "JamCheck" })
        m_gate.set(toolbarButton(QString::fromLatin1(key)), CommandGate::Game, known);
    for (const char* name : { "mnuImport", "mnuExport", "mnuJamCheck", "mnuJamCheck2" })
        m_gate.set(menuEntry(QString::fromLatin1(name)), CommandGate::Game, known);
    m_gate.set(m_misc->exportButton(), CommandGate::Game, known);
    m_gate.set(m_misc->importButton(), CommandGate::Game, known);
    m_gate.set(m_trackData->jamCheckButton(), CommandGate::Game, known);
}

QString MainWindow::SelectGameLocation()
{
    const QString dir = game::SelectGameLocation(m_state.file, m_state.messages, this, m_state.registry);
    if (!dir.isEmpty())
        setGp2Directory(dir);
    return dir;
}

void MainWindow::DetectEdition()
{
    // An unknown gp2.exe leaves the panel as it was; the user has been told.
    const int version = game::DetectEdition(m_state.game, m_state.messages);
    if (version != 0)
        m_panels[1]->setText(editionStatusText(version));
}

void MainWindow::setRunGp2Path(const QString& path)
{
    m_state.RunGp2Path = path;
    toolbarPosition(18)->setToolTip(path);
}

void MainWindow::setTrackEditor(const QString& tag)
{
    QAction* editTrack = menuEntry(QStringLiteral("mnuOpenFile"));
    editTrack->setData(tag);
    m_gate.set(editTrack, CommandGate::Setting, true);
}

void MainWindow::setWebSite(const QString& address)
{
    m_webSite = address.trimmed();
    m_gate.set(menuEntry(QStringLiteral("mnuHelp_2")), CommandGate::Setting, !m_webSite.isEmpty());
}

} // namespace velmora::app
