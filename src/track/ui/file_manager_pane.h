#pragma once

#include "track/file_listing.h"
#include "track/file_panel_kind.h"
#include "track/track_info.h"

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QToolBar;

namespace velmora::harnix {
class FileTools;
}
namespace velmora::harnix {
class Messages;
}

namespace velmora::track::ui {

class FileListView;
class TrackInfoPanel;

// What the file manager shares with the main window: the seams and the window's CurrentDir and
// SuppressDriveListing, which live as long as the window.
struct FileManagerShared {
    harnix::Messages& messages;
    harnix::FileTools& file;
    QString& currentDir;
    const bool& suppressDriveListing;
    QString programDir;
};

// The content of the "File Manager" page (fraFileManager): the drive box, the view buttons, the
// file list, the path and, below them, one of three frames: the track info panel, the menu
// picture preview or "File Not Supported!".
class FileManagerPane : public QWidget {
    Q_OBJECT
public:
    // Which track commands the selection allows.
    enum CommandState : int {
        TrackCommands = 0, // a track: every track command
        PictureCommands = 1, // a menu picture: none
        UnsupportedCommands = 2, // anything else: none
    };

    explicit FileManagerPane(const FileManagerShared& shared, QWidget* parent = nullptr);
    ~FileManagerPane() override;

    QComboBox* driveBox() const { return m_drive; }
    QToolBar* viewToolbar() const { return m_toolbar; }
    // A view toolbar button by its key ("Up", "List", "Details", "Large").
    QAction* toolbarButton(const QString& key) const;
    FileListView* fileList() const { return m_list; }
    QLabel* pathLabel() const { return m_path; }
    TrackInfoPanel* trackInfoPanel() const { return m_info; }
    QGroupBox* pictureFrame() const { return m_pictureFrame; }
    QLabel* picturePreview() const { return m_preview; }
    QLabel* pictureInfoLabel() const { return m_picInfo; }
    QGroupBox* notSupportedFrame() const { return m_notSupported; }

    // --- What the other commands read.
    int FilePanelKind() const { return static_cast<int>(m_kind); }
    // The selected item's key (a full path for files) and text; "" when none is selected.
    QString selectedKey() const;
    QString selectedText() const;
    // The TrackInfo read when the selected track was selected.
    const TrackInfo& currentTrackInfo() const { return m_trackInfo; }
    int trackCount() const { return m_trackCount; }
    int commandState() const { return m_state; }

    // The main window's pop-up menu for tracks.
    void setPopupMenu(QMenu* menu) { m_popup = menu; }

    // --- The pane's procedures; each reports its own errors.
    // Fills the list from CurrentDir.
    void ListFiles(ListingMode mode);
    // After the selected file was removed by a command (Uninstall): the list without it, and the
    // info panel emptied so that nothing of the gone file can still be saved.
    void relistAfterRemoval();

    // The parent of CurrentDir, or the drives when CurrentDir is "/".
    void UpOneLevel();
    // Shows the selected item below the list and sets FilePanelKind and the command states.
    void showSelectedItem();
    // A double-click opens the selected item unless it was made with the right button.
    void openSelectedFile();
    // Opens the selected item: a folder or drive is listed, a track goes into the season.
    void Open();
    // The drive box's change: lists the chosen drive's root unless SuppressDriveListing.
    void changeDrive();
    // Sets the drive box to the drive that holds `path` (a change runs changeDrive).
    void setDrive(const QString& path);
    // The list's view with its view toolbar button pressed.
    void setView(FileView view);
    void setUpEnabled(bool enabled);

    // The pop-up commands of the selected file.
    void startRename();
    // A new name whose extension differs from the old one is asked about first; No keeps the file.
    void renameItem(int row, const QString& newText);
    void deleteSelected();
    // `editor` is the configured track editor, "" to open the file with the system's program.
    void editTrack(const QString& editor);

Q_SIGNALS:
    void commandStateChanged(int state);
    // A track was selected: whether it holds player car setups.
    void setupStateChanged(bool hasSetup);
    // After every listing: the tracks it counted.
    void trackCountChanged(int count);
    // A track was opened (double-click or Enter); the season takes it.
    void trackOpened(const QString& path);
    // A view button was pressed; the View handler applies it.
    void viewRequested(FileView view);

private:
    // The empty, disabled info frame and no track commands: no file is selected.
    void showNothingSelected();
    void buildLayout();
    void fillDrives();
    void showDrives();
    void select();
    void selectTrack(const QString& key);
    void selectPicture(const QString& key);
    // The selection after a rename or delete relisted the folder.
    void reselect(int row);
    void clearInfo();
    void unsupportedState();
    void trackState();
    void pictureState();
    void setState(CommandState state);
    void showPopup(const QPoint& globalPos);
    void showPopupAtSelection(); // from the keyboard: under the selected item
    bool popupApplies() const;
    // Whether a rename from `oldName` to `newName` may go ahead: yes when the extension stays
    // (letter case aside), else the user's answer.
    bool extensionChangeAccepted(const QString& oldName, const QString& newName);

    FileManagerShared m_shared;
    QComboBox* m_drive = nullptr;
    QToolBar* m_toolbar = nullptr;
    FileListView* m_list = nullptr;
    QLabel* m_path = nullptr;
    TrackInfoPanel* m_info = nullptr;
    QGroupBox* m_pictureFrame = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_picInfo = nullptr;
    QGroupBox* m_notSupported = nullptr;
    QMenu* m_popup = nullptr;

    // Nothing is selected at the start, so no track command may take the empty selection.
    FilePanel m_kind = FilePanel::NotSupported;
    CommandState m_state = UnsupportedCommands;
    TrackInfo m_trackInfo;
    QString m_selectedKey; // the item the lower frame shows
    int m_trackCount = 0;
    bool m_restoringDrive = false;
};

} // namespace velmora::track::ui
