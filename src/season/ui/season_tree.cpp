#include "season_tree.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidgetItemIterator>

SeasonTree::SeasonTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SeasonTree::InitTree()
{
    clear();
    auto* rootItem = new QTreeWidgetItem(this, { QStringLiteral("Gp2 Track's") });
    rootItem->setData(0, kKeyRole, QStringLiteral("r"));
    rootItem->setIcon(0, slotIcon());
    QTreeWidgetItem* last = nullptr;
    for (int slot = 1; slot <= 16; ++slot) {
        last = new QTreeWidgetItem(rootItem, { QStringLiteral("Track ") + QString::number(slot) });
        last->setData(0, kKeyRole, slotKey(slot));
        last->setIcon(0, slotIcon());
    }
    rootItem->setExpanded(true);
    scrollToItem(last);
}

QTreeWidgetItem* SeasonTree::root() const
{
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

QTreeWidgetItem* SeasonTree::node(const QString& wanted) const
{
    for (QTreeWidgetItemIterator it(const_cast<SeasonTree*>(this)); *it != nullptr; ++it) {
        if (key(*it) == wanted)
            return *it;
    }
    return nullptr;
}

QString SeasonTree::key(const QTreeWidgetItem* item)
{
    return item == nullptr ? QString() : item->data(0, kKeyRole).toString();
}

QString SeasonTree::slotKey(int slot)
{
    return QLatin1Char('t') + QString::number(slot + 10);
}

int SeasonTree::nodeCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<SeasonTree*>(this)); *it != nullptr; ++it)
        ++count;
    return count;
}

QIcon SeasonTree::slotIcon()
{
    // Image 1 normally, image 2 while selected.
    QStyle* style = QApplication::style();
    QIcon icon;
    icon.addPixmap(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16), QIcon::Normal);
    icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16), QIcon::Selected);
    return icon;
}

QIcon SeasonTree::trackIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

QIcon SeasonTree::pictureIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
}
