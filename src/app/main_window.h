#pragma once

#include "app/app_state.h"
#include "app/command_gate.h"
#include "app/page_made_later.h"
#include "season/misc_settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;

namespace velmora::track::ui {
class FileManagerPane;
}
namespace velmora::game::ui {
class MiscSettingsPage;
}
namespace velmora::laptime::ui {
class LapTimePage;
}
namespace velmora::season::ui {
class SeasonTree;
class SeasonTreeCommands;
class TrackDataPage;
}

namespace velmora::app {

class ExportCommand;
class GameImportCommand;
class HelpWindow;
class MenuPicsPage;
class SeasonHistory;

// The buttons of Toolbar1. Their objectNames ("New", "Gp2Edit", ...) are in the toolbar table.
enum class ToolbarButton {
    New,
    Open,
    Save,
    Import,
    Export,
    Gp2Edit,
    JamCheck,
    Setup,
    Backup,
    Home,
    Down,
    Up,
    Gp2,
    Help,
    Exit
};

// Every entry of the menu bar and of the file list's pop-up menu that the program reaches. A
// submenu is reached through its menuAction. Their objectNames ("mnuSave", "mnuEdit_1", ...) are
// in the menu table.
enum class MenuEntry {
    // File
    New,
    Open,
    Save,
    SaveAs,
    ImportData,
    ImportLapTimes,
    ExportData,
    ExportLapTimes,
    RestoreGameFiles,
    RecentSeparator,
    Recent1,
    Recent2,
    Recent3,
    Exit,
    // Edit
    Undo,
    Redo,
    GamePath,
    TrackPath,
    TrackEditorPath,
    RunGp2Program,
    DosSettings,
    // View
    ListView,
    DetailsView,
    LargeIconsView,
    FlatToolbar,
    // Tools
    RandomSeason,
    PointEditor,
    ResetRecords,
    JamCheck,
    CCSettings,
    SetupMenu,
    SetupFromFile,
    NewSetup,
    EditQualSetup,
    EditRaceSetup,
    RemoveSetup,
    Backup,
    Uninstall,
    Gp2Edit,
    // Help
    Help,
    WebSite,
    About,
    // The file list's pop-up menu
    PutIntoSlot,
    PopupJamCheck,
    PopupCCSettings,
    PopupSetupMenu,
    PopupSetupFromFile,
    PopupNewSetup,
    PopupEditQualSetup,
    PopupEditRaceSetup,
    PopupRemoveSetup,
    PopupBackup,
    PopupUninstall,
    WriteChecksum,
    ViewChecksum,
    EditTrack,
    Rename,
    DeleteFile, // the last one: kMenuEntryCount counts up to it
};
inline constexpr int kMenuEntryCount = static_cast<int>(MenuEntry::DeleteFile) + 1;
inline constexpr int kToolbarButtonCount = static_cast<int>(ToolbarButton::Exit) + 1;

// MainWindow: the program's one top-level window. It owns the shared state of the run, lays out the
// toolbar, the season tree, the five pages and the status bar, and routes every menu and toolbar
// command. The load sequence that fills it lives in startup.h.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(harnix::Messages& messages, harnix::Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() { return m_state; }
    const AppState& state() const { return m_state; }
    CommandGate& gate() { return m_gate; }
    const CommandGate& gate() const { return m_gate; }

    // Pages of tabMain, in order.
    enum PageIndex { FileManagerTab = 0, TrackDataTab = 1, MenuPicsTab = 2, MiscSettingsTab = 3, LapTimeTab = 4 };

    QToolBar* toolbar() const { return m_toolbar; }
    // Every button and entry exists: the tables of main_window.cpp build them all.
    QAction* toolbarButton(ToolbarButton button) const;
    // Position 1-23, separators included.
    QAction* toolbarPosition(int position) const;
    QAction* menuEntry(MenuEntry entry) const;
    // "mnuShortOpen_1" .. "mnuShortOpen_3" (index 1-3) and "mnuView_3" .. "mnuView_5".
    static MenuEntry recentEntry(int index);
    static MenuEntry viewEntry(track::FileView view);
    QMenu* popupMenu() const { return m_popup; }

    season::ui::SeasonTree* seasonTree() const { return m_tree; }
    // The border between the tree and the pages.
    QSplitter* treeSplitter() const { return m_split; }
    // The tree's width the user chose by moving that border; 0 while it follows the window.
    int chosenTreeWidth() const;
    season::ui::SeasonTreeCommands* treeCommands() const { return m_treeCommands; }
    QTabWidget* pageTabs() const { return m_tabs; }
    QWidget* fileManagerFrame() const { return m_fileManager; }
    // The file manager pane inside fileManagerFrame.
    track::ui::FileManagerPane* fileManagerPane() const { return m_filePane; }
    // The Track Data page (inside the frame fraData), made when first shown or asked for.
    season::ui::TrackDataPage* trackDataPage() const;
    bool trackDataPageMade() const { return m_trackData->ifMade() != nullptr; }
    // `hookUp` runs on the Track Data page once it is made, at once when it is.
    void whenTrackDataPageMade(std::function<void(season::ui::TrackDataPage&)> hookUp);
    // The page's adjective list comes from this file, now or when the page is made.
    void loadAdjectives(const QString& adjectivIni);
    MenuPicsPage* menuPicsPage() const { return m_menuPics; }
    // The Misc Settings page (inside the frame fraMisc), made when first shown or asked for; until
    // then the window keeps what the page would show.
    game::ui::MiscSettingsPage* miscSettingsPage();
    bool miscSettingsPageMade() const { return m_misc->ifMade() != nullptr; }
    // `hookUp` runs on the Misc Settings page once it is made, at once when it is.
    void whenMiscSettingsPageMade(std::function<void(game::ui::MiscSettingsPage&)> hookUp);
    // What the Misc Settings page shows, made or not, and its ShowAids and DriveHelpDefault.
    season::MiscSettings miscSettings() const;
    void showMiscSettings(const season::MiscSettings& settings);
    void showAids(const QString& aids);
    void showDefaultAids();
    QWidget* lapTimeFrame() const { return m_lapTime; }
    // The lap time page inside lapTimeFrame, made by the lap time hook-up when first shown or asked
    // for (the start-up asks once the window has been painted).
    laptime::ui::LapTimePage* lapTimePage() const;
    bool lapTimePageMade() const { return m_lapTimes->ifMade() != nullptr; }
    // `hookUp` runs on the lap time page once it is made, at once when it is.
    void whenLapTimePageMade(std::function<void(laptime::ui::LapTimePage&)> hookUp);
    // Panels 1-3 of StatusBar1.
    QLabel* statusPanel(int index) const;
    // A command's outcome in words, over the panels for a while.
    void showReport(const QString& report);
    QString lastReport() const { return m_lastReport; }
    HelpWindow* helpWindow() const { return m_help; }

    // --- Page switch (a page of tabMain chosen), in small steps other commands hook into.
    void showCurrentPage();
    // Which track commands the page allows.
    void applyPageCommands(int page);
    // Leaving for the File Manager: the slot on screen is written back and no slot stays shown.
    void leaveSlot();
    // The Misc Settings page always shows what the working copy holds.
    void refreshMiscPage();

    // --- Between the pages and the working copy.
    void SaveTrackData(int slot);
    void SaveMiscData();
    void LoadMiscData();
    // The data on screen into the working copy: the current slot, then the Misc page.
    void writeBack();
    // Rebuilds the tree from the working copy (the current slot stays selected), then the Misc page.
    void LoadSeason();
    // The root of the tree selected: the slot on screen written back, no slot shown.
    void selectRoot();

    // --- Season documents.
    void newSeason();
    void openSeason();
    void ShowFiles(const QString& file);
    void saveSeason();
    void saveSeasonAs();
    // True when the season was saved under the name chosen.
    bool SaveFileAs();
    void openRecentFile(int index);
    // The season named on the command line; errors in the box with source "OpenCommandFile()".
    // False when it could not be opened.
    bool OpenCommandFile(const QString& path);
    // The recent-file entries of the File menu from the registry.
    void LoadRecent();
    void exitProgram();

    // --- Unsaved changes.
    // True while the season differs from its document: the working copy as the write-back would
    // leave it, against the season as it was opened, saved or made new.
    bool hasUnsavedChanges() const;
    // The title's "*" follows hasUnsavedChanges. Runs by itself after each command and user input.
    void refreshUnsavedMarker();
    // The title of the document the season belongs to now, or of an untitled season.
    void showDocumentTitle();
    // What the pages show of the season just loaded counts as no change.
    void markSeasonUnchanged();
    // While the season has unsaved changes: "Save changes to <name>?" with Save, Discard and
    // Cancel. True when the command that asks may go on: nothing to save, saved, or discarded.
    bool askToSaveChanges();

    // --- Undo. Every change of the season is a step of the history (Edit > Undo, Redo).
    SeasonHistory& history() const { return *m_history; }
    void undoSeasonChange();
    void redoSeasonChange();

    // --- Settings and shell commands.
    // The Edit menu's paths; each is stored, and a cancelled choice changes nothing.
    void chooseGameDirectory();
    void chooseTrackDirectory();
    void chooseTrackEditor();
    void chooseRunGp2Program();
    // The file list's view, stored for the next start.
    void setFileView(track::FileView view);
    // Flat or raised buttons on both toolbars, stored for the next start.
    void toggleFlatToolbars();
    void Home();
    void runGp2Command();
    // The help's contents (menu entry and toolbar button).
    void showHelp();
    // F1: the help page of the window, page or dialog `from` belongs to.
    void showHelpFor(QWidget* from);
    void openWebSite();
    void showAbout();
    // Edit > DOS Settings...: the DOSBox command, its configuration file and the folder of drive C:.
    void showDosSettings();

    // --- What the start-up sets.
    // "" disables the commands that need the game; otherwise the status bar names the directory.
    void setGp2Directory(const QString& dir);
    // Asks for the game directory until it holds gp2.exe; an accepted one is stored, named in the
    // status bar and opens the game commands. "" when the user gives up (nothing changes then).
    QString SelectGameLocation();
    // Tells the edition of the game directory's gp2.exe and shows it in the second status panel.
    void DetectEdition();
    void setRunGp2Path(const QString& path);
    // "&Edit Track..." of the file list's pop-up menu, with the editor program as its tag.
    void setTrackEditor(const QString& tag);
    void setWebSite(const QString& address);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One .vls file dropped anywhere on the window opens it as a season.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A season file dropped on the window or the tree: after the unsaved-changes question it opens
    // as File > Open opens one; a file that is no season is refused with File > Open's message.
    void openDroppedSeason(const QString& path);
    void buildToolbar();
    void buildMenus();
    void buildPopupMenu();
    // Theme icons on the menu entries: a toolbar button's on the entries of the same command.
    void applyMenuIcons();
    HelpWindow* ensureHelpWindow();
    void buildPages();
    // The game gate of the buttons on the pages made so far, as the game directory stands.
    void gatePageGameButtons();
    void buildStatusBar();
    void hookUpSeasonTree();
    // The file manager pane in fraFileManager, its commands and the command states it decides.
    void buildFileManager();
    void applyFileCommands();
    void fitPageCaptions();
    void connectMenuCommands();
    void setRecentEntry(int index, const QString& path);
    // Save; false when it was cancelled or failed.
    bool saveDocument();
    // After a save: the history's clean state, the marker and "Saved PATH." in the status bar when
    // it was saved. Returns saved.
    bool finishSave(bool saved);
    // What writeBack would write: the current slot's fields, then the Misc page.
    QList<season::IniValue> onScreenValues() const;
    // The marker is worked out again after every command and every user input.
    void watchForUnsavedChanges();
    // After a command or an input: a change of the season becomes a step of the history, named by
    // the command (or the field typed into) noted for it.
    void recordSeasonChange();
    // A key released in a field that takes typing: the change it makes is typing into that field.
    void noteTyping(QObject* watched);
    void buildHistory();
    // A command's change is named by the command and recorded once the command is done.
    void nameCommandSteps();
    void endCommandStep();
    // Exit's clean-up, once: the working files go.
    void cleanUp();

public:
    // The working files stay when the window closes (their changes could not be kept elsewhere).
    void leaveWorkingFilesBehind() { m_cleanedUp = true; }

private:
    AppState m_state;
    CommandGate m_gate;
    QToolBar* m_toolbar = nullptr;
    season::ui::SeasonTree* m_tree = nullptr;
    QSplitter* m_split = nullptr;
    int m_chosenTreeWidth = 0;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_fileManager = nullptr;
    std::optional<PageMadeLater<season::ui::TrackDataPage>> m_trackData; // in fraData
    QString m_adjectivIni;
    MenuPicsPage* m_menuPics = nullptr;
    std::optional<PageMadeLater<game::ui::MiscSettingsPage>> m_misc; // in fraMisc
    season::MiscSettings m_miscShown; // what the page would show while it is not made
    QWidget* m_lapTime = nullptr;
    std::optional<PageMadeLater<laptime::ui::LapTimePage>> m_lapTimes; // in fraLapTime
    QMenu* m_popup = nullptr;
    QAction* m_toolbarButtons[kToolbarButtonCount] = {};
    QAction* m_menuEntries[kMenuEntryCount] = {};
    QLabel* m_panels[3] = {};
    QString m_lastReport;
    HelpWindow* m_help = nullptr;
    season::ui::SeasonTreeCommands* m_treeCommands = nullptr;
    track::ui::FileManagerPane* m_filePane = nullptr;
    GameImportCommand* m_import = nullptr;
    ExportCommand* m_export = nullptr;
    QString m_webSite;
    QTimer* m_markerTimer = nullptr;
    SeasonHistory* m_history = nullptr;
    QString m_pendingStep; // the command whose change is recorded next ("" names it by what changed)
    QString m_pendingTyping; // the field typed into for that change
    int m_commandDepth = 0; // commands running (a command may run another)
    bool m_cleanedUp = false;
    bool m_geometryRestored = false; // a remembered size and place, applied again at the first show
};

} // namespace velmora::app
