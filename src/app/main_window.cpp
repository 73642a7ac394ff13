#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "app/menu_caption.h"
#include "app/season_history.h"
#include "controls/context_menu_keys.h"
#include "controls/help_topic.h"

#include "app/about_dialog.h"
#include "app/app_info.h"
#include "app/backup_uninstall_hookup.h"
#include "app/cc_settings_hookup.h"
#include "app/export_hookup.h"
#include "app/game_import_hookup.h"
#include "app/help_window.h"
#include "app/jam_check_hookup.h"
#include "app/lap_time_hookup.h"
#include "app/restore_hookup.h"
#include "app/run_gp2.h"
#include "app/season_folder.h"
#include "app/season_tools_hookup.h"
#include "app/setup_hookup.h"
#include "app/shell_styles.h"
#include "app/window_geometry.h"
#include "game/ui/dos_settings_dialog.h"
#include "game/ui/misc_settings_page.h"
#include "harnix/messages.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"
#include "track/ui/file_manager_pane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QIODevice>
#include <QMainWindow>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace velmora::app {

namespace {

constexpr int kReportMilliseconds = 20000; // long enough to read a report of several parts

// File > Open's refusal of a file that is no season, naming the file so the box says which one.
QString notSupportedText(const QString& file)
{
    return QStringLiteral("This file is not supported by Gp2 Velmora.") + QLatin1Char('\n')
        + QDir::toNativeSeparators(file);
}

} // namespace

MainWindow::MainWindow(harnix::Messages& messages, harnix::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_state(messages, dialogs, harnix::programDirectory())
    , m_gate(this)
{
    setObjectName(QStringLiteral("frmMain"));
    controls::setHelpTopic(*this, controls::HelpTopic::MainWindow);
    setWindowTitle(untitledTitle());
    // The default size is the smallest; the pages take any extra room.
    setMinimumSize(kWindowSize);
    resize(kWindowSize);
    setAcceptDrops(true);

    buildToolbar();
    buildMenus();
    buildPopupMenu();
    // Before the commands the hook-ups connect, so that it runs ahead of them.
    nameCommandSteps();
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
    hookUpLapTimes(*this);
    hookUpSetupCommands(*this);
    hookUpSeasonTools(*this);
    buildHistory();
    // Last: its look at the season runs after each command's own handlers.
    watchForUnsavedChanges();
    // F1 in any window of the program opens the help at that window's page.
    qApp->installEventFilter(new HelpKey([this](QWidget* from) { showHelpFor(from); }, this));
    // The Menu key and Shift+F10 open the pop-up menu of the focus widget in any window.
    qApp->installEventFilter(new controls::ContextMenuKeys(this));
    m_geometryRestored = restoreWindowGeometry(m_state.registry, Setting::WindowGeometry, *this);
    if (!m_geometryRestored)
        resize(shareOfScreen(*this, kFirstWindowShareNumerator, kFirstWindowShareDenominator));
}

MainWindow::~MainWindow()
{
    // The filter goes first, so that no event reaches eventFilter while the document is cleaned up
    // and the members are destroyed. The clean-up does nothing if closeEvent has already done it.
    qApp->removeEventFilter(this);
    cleanUp();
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
    // A report's tooltip goes with the report.
    connect(bar, &QStatusBar::messageChanged, bar, [bar] { bar->setToolTip(QString()); });
}

void MainWindow::showReport(const QString& report)
{
    m_lastReport = report;
    // The report stands on one line across the bar, 6 pixels in from its left edge and 12 from its
    // right: a longer one is cut with "…" there, and the bar's tooltip holds it whole meanwhile.
    QStatusBar* bar = statusBar();
    const QString line = bar->fontMetrics().elidedText(report, Qt::ElideRight, bar->width() - 18);
    bar->showMessage(line, kReportMilliseconds);
    if (line != report)
        bar->setToolTip(report);
}

QLabel* MainWindow::statusPanel(int index) const
{
    // Takes 1 to 3, as the object names do; any other index gives nullptr, which the caller has to
    // test.
    return index >= 1 && index <= 3 ? m_panels[index - 1] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Season documents

void MainWindow::newSeason()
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

void MainWindow::openSeason()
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
    if (opened && result == season::SeasonDocument::OpenResult::Season) {
        markSeasonUnchanged();
    } else {
        if (opened && result == season::SeasonDocument::OpenResult::Converted)
            m_history->reset();
        refreshUnsavedMarker();
    }
}

void MainWindow::saveSeason()
{
    saveDocument();
}

bool MainWindow::saveDocument()
{
    bool saved = false;
    bool untitled = false;
    runGuarded(m_state.messages, QStringLiteral("mnuSave_Click()"), [this, &saved, &untitled] {
        writeBack();
        SaveMiscData();
        if (m_state.document.isUntitled()) {
            untitled = true;
            return;
        }
        m_state.document.Save();
        saved = true;
    });
    // Save As marks the season saved and tells it itself.
    if (untitled)
        return SaveFileAs();
    return finishSave(saved);
}

bool MainWindow::finishSave(bool saved)
{
    if (saved)
        m_history->markClean();
    refreshUnsavedMarker();
    if (saved)
        showReport(QStringLiteral("Saved %1.").arg(QDir::toNativeSeparators(m_state.document.documentPath())));
    return saved;
}

void MainWindow::saveSeasonAs()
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
    return finishSave(saved);
}

void MainWindow::openRecentFile(int index)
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (season::ui::SeasonTree::draggedSeasonFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (season::ui::SeasonTree::draggedSeasonFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = season::ui::SeasonTree::draggedSeasonFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    openDroppedSeason(path);
}

void MainWindow::openDroppedSeason(const QString& path)
{
    // After the drop has ended: the question box must not run inside the drag of another program.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            // Refused before the question: nothing is to be saved for a file that will not open.
            if (!season::SeasonDocument::isSeasonDocument(path)) {
                m_state.messages.information(notSupportedText(path));
                return;
            }
            OpenCommandFile(path);
        },
        Qt::QueuedConnection);
}

void MainWindow::setRecentEntry(int index, const QString& path)
{
    QAction* entry = menuEntry(recentEntry(index));
    // Numbered as desktop programs number their recent files: Alt+F, 1 opens the first.
    entry->setText(
        QStringLiteral("&%1 ").arg(index) + menuCaption(harnix::FileTools::GetFilePart(path, harnix::GetFileName)));
    entry->setData(path);
    entry->setVisible(!path.isEmpty());
}

void MainWindow::LoadRecent()
{
    const std::optional<QStringList> recent = season::LoadRecent(m_state.registry);
    if (!recent)
        return; // the menu keeps what it shows
    menuEntry(MenuEntry::RecentSeparator)->setVisible(true);
    // With two files in the list, entries 1 and 2 get their paths and entry 3 gets an empty one,
    // which hides it.
    for (int i = 1; i <= 3; ++i)
        setRecentEntry(i, i <= recent->size() ? recent->at(i - 1) : QString());
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::cleanUp()
{
    // Both closeEvent and the destructor come here. The flag makes the second call harmless and
    // also covers a window that is destroyed without having been closed.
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
    try {
        writeSetting(m_state.registry, Setting::TreeWidth, m_chosenTreeWidth);
    } catch (const harnix::RuntimeError&) {
        // Ignored as the geometry is: the tree then follows the window's width next time.
    }
    // Every other window of the program ends with this one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Settings and shell commands

void MainWindow::chooseGameDirectory()
{
    runGuarded(m_state.messages, QStringLiteral("mnuEdit_Click()"), [this] {
        // A cancelled choice keeps the directory the program had.
        if (!SelectGameLocation().isEmpty())
            DetectEdition();
    });
}

void MainWindow::chooseTrackDirectory()
{
    runGuarded(m_state.messages, QStringLiteral("mnuEdit_Click()"), [this] {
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
        m_filePane->ListFiles(track::ListingMode::Everything);
    });
}

void MainWindow::chooseTrackEditor()
{
    runGuarded(m_state.messages, QStringLiteral("mnuEdit_Click()"), [this] {
        const QString editor = m_state.file.ShowOpen(QStringLiteral("Gp2 Track Editor (*.exe)|*.exe|"), this, QString(),
            QStringLiteral("Select Gp2 Track Editor"), QString());
        if (editor.isEmpty())
            return;
        writeSetting(m_state.registry, Setting::TrackEdit, editor);
        setTrackEditor(editor);
    });
}

void MainWindow::chooseRunGp2Program()
{
    runGuarded(m_state.messages, QStringLiteral("mnuEdit_Click()"), [this] {
        const QString program
            = m_state.file.ShowOpen(QStringLiteral("All Application Files (*.exe)|*.exe|Gp2 (gp2.exe)|gp2.exe|"
                                                   "Gp2Lap (gp2lap.exe)|gp2lap.exe|"),
                this, m_state.gp2Dir, QStringLiteral("Select Application"), QString());
        if (program.isEmpty())
            return;
        setRunGp2Path(program);
        writeSetting(m_state.registry, Setting::RunGp2, program);
    });
}

void MainWindow::setFileView(track::FileView view)
{
    for (track::FileView other : { track::FileView::List, track::FileView::Details, track::FileView::LargeIcons })
        menuEntry(viewEntry(other))->setChecked(other == view);
    writeSetting(m_state.registry, Setting::ToolBar, static_cast<int>(view));
    // The file list takes the view when it is part of the window.
    m_state.fileListView = view;
    m_filePane->setView(view);
}

void MainWindow::toggleFlatToolbars()
{
    QAction* entry = menuEntry(MenuEntry::FlatToolbar);
    const bool flat = !isFlatToolbar(m_toolbar);
    entry->setChecked(flat);
    ToggleFlatToolbar(m_toolbar);
    ToggleFlatToolbar(m_filePane->viewToolbar());
    writeSetting(m_state.registry, Setting::FlatToolbar, flat ? QStringLiteral("True") : QStringLiteral("False"));
}

void MainWindow::Home()
{
    runGuarded(m_state.messages, QStringLiteral("Home()"), [this] {
        const QString trackPath = readSettingText(m_state.registry, Setting::TrackPath);
        if (trackPath.isEmpty() || !m_state.file.FileExists(trackPath))
            return;
        m_filePane->setDrive(trackPath);
        m_state.currentDir = trackPath;
        m_filePane->ListFiles(track::ListingMode::Everything);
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
    // One window is made on first use and then kept, so its Back and Forward history lasts between
    // calls. As a child of the main window it is deleted along with it.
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
    // The menu entry is gated by the same condition; this test covers a call made in another way.
    // fromUserInput also accepts an address typed without its scheme.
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
    // Set first, because gatePageGameButtons reads it from the state. An empty directory closes
    // the game commands but leaves the text of the status panel as it was.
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
    // An empty result means that nothing was chosen; the directory, the commands and the program
    // to run then stay as they were.
    if (dir.isEmpty())
        return dir;
    setGp2Directory(dir);
    // The game's own gp2.exe follows the game; a program the user chose stays.
    const QString runGp2 = readSettingText(m_state.registry, Setting::RunGp2);
    const QString moved = followGameFolder(runGp2, oldDir, dir);
    // The setting is written only if the path really changed, so a program outside the game's
    // folder is left alone.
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
    // Position 18 is the Gp2 button in kToolbar, counted from 1 with the separators included. A
    // row added or removed before it would put the tip on another button, so this number has to
    // change with the table.
    toolbarPosition(18)->setToolTip(path);
}

void MainWindow::setTrackEditor(const QString& tag)
{
    QAction* editTrack = menuEntry(MenuEntry::EditTrack);
    // The editor's path travels in the action's data. The gate opens whatever the path holds, so
    // an empty one has to be turned away before the call, as mnuEdit_Click does.
    editTrack->setData(tag);
    m_gate.set(editTrack, CommandGate::Setting, true);
}

void MainWindow::setWebSite(const QString& address)
{
    // Trimmed first, so an address made of blanks counts as none and the menu entry stays
    // disabled.
    m_webSite = address.trimmed();
    m_gate.set(menuEntry(MenuEntry::WebSite), CommandGate::Setting, !m_webSite.isEmpty());
}

} // namespace velmora::app
