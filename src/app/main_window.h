#pragma once

#include "app/app_state.h"
#include "app/command_gate.h"
#include "namespaces.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;

namespace velmora::track::ui {
class FileManagerPane;
}
namespace velmora::game::ui {
class MiscSettingsPage;
}
namespace velmora::season::ui {
class SeasonTree;
}
namespace velmora::season::ui {
class SeasonTreeCommands;
}
namespace velmora::season::ui {
class TrackDataPage;
}

namespace velmora::app {

class HelpWindow;
class MenuPicsPage;

// MainWindow: the program's one top-level window. It owns the shared state of the run, lays out the
// toolbar, the season tree, the five pages and the status bar, and routes every menu and toolbar
// command. The load sequence that fills it lives in startup.h.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Messages& messages, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() { return m_state; }
    const AppState& state() const { return m_state; }
    CommandGate& gate() { return m_gate; }
    const CommandGate& gate() const { return m_gate; }

    // Pages of tabMain, in order.
    enum PageIndex {
        FileManagerPage = 0,
        TrackDataPageIndex = 1,
        MenuPicsPageIndex = 2,
        MiscPage = 3,
        LapTimePage = 4
    };

    QToolBar* Toolbar1() const { return m_toolbar; }
    // The toolbar button with that key ("New", "Gp2", ...), nullptr for none.
    QAction* toolbarButton(const QString& key) const;
    // Position 1-23, separators included.
    QAction* toolbarPosition(int position) const;
    SeasonTree* TreeView1() const { return m_tree; }
    QTabWidget* tabMain() const { return m_tabs; }
    TrackDataPage* fraData() const { return m_trackData; }
    MenuPicsPage* fraTrackPic() const { return m_menuPics; }
    MiscSettingsPage* fraMisc() const { return m_misc; }
    QWidget* fraFileManager() const { return m_fileManager; }
    // The file manager pane inside fraFileManager.
    FileManagerPane* fileManagerPane() const { return m_filePane; }
    QWidget* fraLapTime() const { return m_lapTime; }
    // Panels 1-3 of StatusBar1.
    QLabel* statusPanel(int index) const;
    QMenu* mnuPopup() const { return m_popup; }
    // A menu entry by its objectName ("mnuSave", "mnuEdit_1"), nullptr for none.
    QAction* menuEntry(const QString& name) const;
    HelpWindow* helpWindow() const { return m_help; }

    // --- Page switch (tabMain Click), in small steps other commands hook into.
    void tabMain_Click();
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
    void WriteBack();
    // Rebuilds the tree from the working copy (the current slot stays selected), then the Misc page.
    void LoadSeason();
    // The root of the tree selected: the slot on screen written back, no slot shown.
    void SelectRoot();

    // --- Season documents.
    void mnuNew_Click();
    void mnuOpen_Click();
    void ShowFiles(const QString& file);
    void mnuSave_Click();
    void mnuSaveas_Click();
    void SaveFileAs();
    void mnuShortOpen_Click(int index);
    // The season named on the command line; errors in the box with source "OpenCommandFile()".
    // False when it could not be opened.
    bool OpenCommandFile(const QString& path);
    // The recent-file entries of the File menu from the registry.
    void LoadRecent();
    void mnuExit_Click();

    // --- Settings and shell commands.
    void mnuEdit_Click(int index);
    void mnuView_Click(int index);
    void Home();
    void RunGp2Command();
    void ShowHelp();
    void OpenWebSite();
    void ShowAbout();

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

private:
    void buildToolbar();
    void buildMenus();
    void buildPopupMenu();
    void buildPages();
    void buildStatusBar();
    void hookUpSeasonTree();
    // The file manager pane in fraFileManager, its commands and the command states it decides.
    void buildFileManager();
    void applyFileCommands();
    void fitPageCaptions();
    QAction* addEntry(
        QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut = QKeySequence());
    // An entry whose command belongs to a later part of the program: shown, never enabled until connected.
    void awaitCommand(QObject* entry);
    void setRecentEntry(int index, const QString& path);
    // Exit's clean-up, once: the working files go.
    void cleanUp();

    AppState m_state;
    CommandGate m_gate;
    QToolBar* m_toolbar = nullptr;
    SeasonTree* m_tree = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_fileManager = nullptr;
    TrackDataPage* m_trackData = nullptr;
    MenuPicsPage* m_menuPics = nullptr;
    MiscSettingsPage* m_misc = nullptr;
    QWidget* m_lapTime = nullptr;
    QMenu* m_popup = nullptr;
    QLabel* m_panels[3] = {};
    HelpWindow* m_help = nullptr;
    SeasonTreeCommands* m_treeCommands = nullptr;
    FileManagerPane* m_filePane = nullptr;
    QString m_webSite;
    bool m_cleanedUp = false;
};

} // namespace velmora::app
