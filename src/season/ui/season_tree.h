#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

class QLabel;
class QMimeData;

namespace velmora::season::ui {

// TreeView1: the open season as a root with the 16 track slots below it, and below an occupied
// slot its track file and menu pictures. Each node carries its key ("r" for the root, "t11".."t26"
// for slots 1-16, a slot key + "-Track", "-BPic" or "-SPic" for its children) in the Qt::UserRole data.
//
// The tree only shows nodes and reports what the user does with them; SeasonTreeCommands acts on it.
class SeasonTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit SeasonTree(QWidget* parent = nullptr);

    static constexpr int kKeyRole = Qt::UserRole;

    // Clears the tree and adds the root and the 16 empty slots.
    void InitTree();

    QTreeWidgetItem* root() const;
    // The node with that key, nullptr when there is none.
    QTreeWidgetItem* node(const QString& key) const;
    static QString key(const QTreeWidgetItem* item);
    // "t" + (slot + 10): every slot key has exactly two digits.
    static QString slotKey(int slot);
    // The slot a key belongs to (the two characters after the first, minus 10); 0 for the root
    // and for anything that is not a node key.
    static int slotOfKey(const QString& key);
    // Every node, the root included.
    int nodeCount() const;

    // The slot node of slot 1-16, nullptr when there is none.
    QTreeWidgetItem* slotNode(int slot) const;
    // Texts of a slot node: "Track 7", "7. Monza", "7. -[No Name]-".
    static QString emptySlotText(int slot);
    static QString occupiedSlotText(int slot, const QString& name);

    // Clears the tree and adds the root only.
    void clearToRoot();
    // Adds slot n below the root; an occupied one (path not "") gets its track child and a
    // picture child for each picture that is set.
    QTreeWidgetItem* addSlot(
        int slot, const QString& path, const QString& name, const QString& bigPic, const QString& smallPic);
    // Adds (or, when it exists, replaces the text of) the child with the key suffix "Track", "BPic"
    // or "SPic" of a slot node.
    QTreeWidgetItem* setSlotChild(QTreeWidgetItem* slotItem, const QString& suffix, const QString& text);
    // Removes the node with that key when it exists.
    void removeNode(const QString& key);

    // Selects a node without reporting it as a node click.
    void selectNode(QTreeWidgetItem* item);

    // The node a drag is over, shown highlighted; nullptr when none.
    QTreeWidgetItem* dropHighlight() const;
    void setDropHighlight(QTreeWidgetItem* item);
    void clearDropHighlight() { setDropHighlight(nullptr); }

    // While no slot holds a track, a line below the slots (lblEmptySeason) says how one gets there.
    static QString emptySeasonHint();
    // The one .vls file a drag from the desktop carries; "" when it carries anything else. The
    // window opens it; the tree too, when it holds a season.
    static QString draggedSeasonFile(const QMimeData* data);
    QLabel* emptySeasonLabel() const { return m_emptyHint; }

    // The pictures of the tree's image list: a slot, an open slot, a track file, a menu picture.
    // Made once per tree: every node shares them.
    const QIcon& slotIcon();
    const QIcon& trackIcon();
    const QIcon& pictureIcon();

Q_SIGNALS:
    // The user selected a node with the mouse or the keyboard (also a click on the selected node).
    void nodeClicked(QTreeWidgetItem* item);
    // Delete was pressed on the selected node.
    void deletePressed(QTreeWidgetItem* item);
    // Something was dropped; the drop highlight still marks the target.
    void dropped(const QMimeData* data);
    // One season document (a .vls file) was dropped from the desktop; it is to be opened, not added.
    void seasonDropped(const QString& path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void updateGeometries() override;

private:
    // Italic, with a warning icon and a tooltip, while the slot's track file is missing.
    void markMissingTrack(QTreeWidgetItem* slotItem, QTreeWidgetItem* trackItem, const QString& path);
    const QIcon& missingTrackIcon();
    void showEmptyHintIfEmpty();
    void placeEmptyHint();

    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QIcon& icon);

    QPersistentModelIndex m_highlight;
    QLabel* m_emptyHint;
    QIcon m_slotIcon;
    QIcon m_trackIcon;
    QIcon m_pictureIcon;
    QIcon m_missingTrackIcon;
};

} // namespace velmora::season::ui
