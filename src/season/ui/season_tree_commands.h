#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QTabWidget;
class QTreeWidgetItem;

namespace velmora::harnix {
class Messages;
}
namespace velmora::season {
class SeasonDocument;
}
namespace velmora::track {
struct TrackInfo;
}

namespace velmora::season::ui {

class SeasonTree;
class TrackDataPage;

// What the tree's commands work on besides the tree; the main window fills it in.
struct SeasonTreeHost {
    harnix::Messages& messages;
    SeasonDocument& document;
    // fraData's page, made when first asked for. Until then it would show nothing and be
    // disabled, so trackDataIfMade (nullptr then) serves what only clears or disables it.
    std::function<TrackDataPage&()> trackData;
    std::function<TrackDataPage*()> trackDataIfMade;
    QTabWidget& pageTabs;
    QWidget& menuPics; // fraTrackPic
    QString programDir;
    // The Menu Pics picture box shows that file; "" or a file that cannot be loaded empties it.
    std::function<void(const QString& path)> showMenuPicture;
    // Selects picture tab 0 (large) or 1 (small) of the Menu Pics page and loads its picture.
    std::function<void(int tab)> showPictureTab;
    // The toolbar buttons "Up" and "Down".
    std::function<void(bool up, bool down)> enableUpDown;
    std::function<void()> loadMiscData;
    // The keyboard focus to the file manager's drive box.
    std::function<void()> focusFileManager;
};

// The season tree's behaviour: rebuilding it from the working copy, node clicks, the Delete key,
// drops of tracks and menu pictures, moving a slot up or down, and the name box's focus events.
class SeasonTreeCommands : public QObject {
    Q_OBJECT
public:
    SeasonTreeCommands(SeasonTree& tree, SeasonTreeHost host, QObject* parent = nullptr);

    // The tree rebuilt from the working copy (the current slot stays selected), then the Misc page.
    void LoadSeason();
    // The selection handling of a node, as a click on it runs it.
    void showNode(QTreeWidgetItem* item);
    // The root selected and its node click run.
    void selectRoot();
    // The name box's focus events, once the Track Data page is made.
    void watchNameBox(TrackDataPage& page);
    // Delete on a node. Errors are ignored.
    void deleteNode(QTreeWidgetItem* item);
    // A drop on the tree: a track or menu picture on the File Manager page, a stored lap time on
    // the Lap Time Database page; other pages take none.
    void Drop(const QMimeData* data);
    void DropTrack(const QMimeData* data);
    // The file list's "Put into Slot": its item (full path and FilePanelKind) into slot 1-16, with
    // the checks, messages and writes of a drop of that item on the slot's node.
    void putIntoSlot(const QString& path, int kind, int slot);
    // Copies the dragged store record into the lap record boxes of the slot dropped on and writes
    // them into that slot; the slot shown before stays shown.
    void DropTime(const QMimeData* data);
    // Where DropTime reads record n (from 0) of the lap time store.
    void setLapTimeRecords(std::function<QString(qint32 recNr)> record) { m_lapTimeRecord = std::move(record); }
    // Fills the Track Data page from `info` and writes it into the slot.
    void SaveDropData(const QString& path, int slot, const track::TrackInfo& info);
    void RemoveSlotChildren(const QString& slotKey);
    // Swaps the current slot with the one above or below; the moved track stays selected.
    void MoveTrack(bool up);
    // The file manager's double click on a track: into the first free slot; nothing when every
    // slot is taken or the file is not a track.
    void openTrack(const QString& path);

    // Fills the Track Data page and the picture box from slot n of the working copy.
    void LoadTrackData(int slot);
    void SaveTrackData(int slot);

    // When the name box loses the focus: the slot's node takes the name typed.
    void showNameInTree();
    // When the name box gets the focus: its text is selected; on the File Manager page, where the
    // box is off screen, the focus goes on to the drive box.
    void selectNameText();

    // What the status bar tells after a file went into a slot: "Put monza.dat into slot 3.", and for
    // a menu picture which one it became.
    static QString filledReport(const QString& path, int kind, int slot);

Q_SIGNALS:
    // A track or menu picture went into a slot (a drop, Put into Slot, the file list's Enter or
    // double click): the outcome in words.
    void reported(const QString& report);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a drop brings: the file, its FilePanelKind and, for a track, its info block.
    struct DropSource;
    // The source of the dropped data; none when the drop is to be ignored (a file from outside
    // that is no track is refused with a warning).
    std::optional<DropSource> dropSource(const QMimeData* data);
    // An item of the program's own file list: its path and kind as the list knows them; none for a
    // .dat file that is no track.
    std::optional<DropSource> fileItemSource(const QString& path, int kind);
    // Reads the source, then puts it into the slot (0: none, the drop is ignored); errors end in
    // the box with source "DropTrack()".
    void dropInto(const std::function<std::optional<DropSource>()>& source, int slot);
    void fillSlot(int slot, const DropSource& source);
    void rootClicked();
    int pageIndex(const QString& caption) const;
    bool pageShown(const QString& caption) const;
    void selectPage(const QString& caption);
    QString workingCopy() const;

    SeasonTree& m_tree;
    SeasonTreeHost m_host;
    std::function<QString(qint32 recNr)> m_lapTimeRecord;
};

} // namespace velmora::season::ui
