#pragma once

#include <QTreeWidget>

// TreeView1: the open season as a root with the 16 track slots below it. Each node carries its
// key ("r" for the root, "t11".."t26" for slots 1-16) in the Qt::UserRole data.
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
    // Every node, the root included.
    int nodeCount() const;

    // The pictures of the tree's image list: a slot, an open slot, a track file, a menu picture.
    static QIcon slotIcon();
    static QIcon trackIcon();
    static QIcon pictureIcon();
};
