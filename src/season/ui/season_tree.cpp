#include "season/ui/season_tree.h"
#include "controls/help_topic.h"
#include "controls/standard_icon.h"

#include "laptime/lap_time_mime.h"
#include "season/season_document.h"
#include "track/file_item_mime.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace velmora::season::ui {

namespace {

const QString kRootKey = QStringLiteral("r");

// What the tree takes: files from the desktop, items of the program's own file list and rows of
// its lap time list.
bool acceptedDrag(const QMimeData* data)
{
    return data != nullptr
        && (data->hasUrls() || data->hasFormat(QString::fromLatin1(track::kFileItemMimeType))
            || data->hasFormat(QString::fromLatin1(laptime::kLapTimeMimeType)));
}

// A drop only reads the file; a source that offers to move it must never delete its original.
void takeAsCopy(QDropEvent* event)
{
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

// The season document a desktop drop of one .vls file names; "" for anything else, which the tree
// takes as a track or picture drop as before.
QString droppedSeason(const QMimeData* data)
{
    if (data == nullptr || data->hasFormat(QString::fromLatin1(track::kFileItemMimeType)))
        return {};
    QString path = SeasonTree::draggedSeasonFile(data);
    if (path.isEmpty() || !SeasonDocument::isSeasonDocument(path))
        return {};
    return path;
}

} // namespace

QString SeasonTree::draggedSeasonFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QString path = data->urls().constFirst().toLocalFile();
    return path.endsWith(QLatin1String(".vls"), Qt::CaseInsensitive) ? path : QString();
}

SeasonTree::SeasonTree(QWidget* parent)
    : QTreeWidget(parent)
    , m_emptyHint(new QLabel(emptySeasonHint(), viewport()))
{
    setObjectName(QStringLiteral("TreeView1"));
    controls::setHelpTopic(*this, controls::HelpTopic::SeasonTree);
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    // Long track and picture paths scroll sideways instead of being cut off.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The header is hidden and its label always narrower than the rows: unmeasured, it loads no
    // bold font of its own just to lose against them.
    headerItem()->setSizeHint(0, QSize(0, 0));
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_emptyHint->setObjectName(QStringLiteral("lblEmptySeason"));
    m_emptyHint->setWordWrap(true);
    // Clicks and drops on the line reach the tree below it.
    m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Greyed as the palette greys text, theme changes included: a hint, not a control.
    m_emptyHint->setEnabled(false);
    m_emptyHint->hide();
    // Tied to the hint: the model still signals while the tree is taken down, after the hint went.
    connect(model(), &QAbstractItemModel::rowsInserted, m_emptyHint, [this] { showEmptyHintIfEmpty(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, m_emptyHint, [this] { showEmptyHintIfEmpty(); });
    connect(model(), &QAbstractItemModel::modelReset, m_emptyHint, [this] { showEmptyHintIfEmpty(); });
}

QString SeasonTree::emptySeasonHint()
{
    return QStringLiteral("Drag tracks from the File Manager onto the slots, or double-click one there.");
}

void SeasonTree::showEmptyHintIfEmpty()
{
    const QTreeWidgetItem* top = root();
    const bool wasShown = !m_emptyHint->isHidden();
    bool empty = top != nullptr;
    for (int i = 0; empty && i < top->childCount(); ++i)
        empty = top->child(i)->childCount() == 0; // an occupied slot has its track below it
    m_emptyHint->setVisible(empty);
    // A hidden tree places the hint as it is shown (its resize lays it out), and a shown one with
    // each layout of its rows: only a hint that has just come back needs placing now. Placing it
    // after every row filled in would lay out all the rows each time.
    if (empty && !wasShown && isVisible())
        placeEmptyHint();
}

void SeasonTree::placeEmptyHint()
{
    if (m_emptyHint->isHidden())
        return;
    // Right below the last row shown, so that it never covers a slot.
    QTreeWidgetItem* last = root();
    while (last != nullptr && last->isExpanded() && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    const int margin = fontMetrics().height() / 2;
    const int top = (last != nullptr ? visualItemRect(last).bottom() + 1 : 0) + margin;
    const int width = std::max(1, viewport()->width() - 2 * margin);
    m_emptyHint->setGeometry(margin, top, width, m_emptyHint->heightForWidth(width));
}

void SeasonTree::updateGeometries()
{
    QTreeWidget::updateGeometries();
    placeEmptyHint();
}

QTreeWidgetItem* SeasonTree::addNode(
    QTreeWidgetItem* parent, const QString& nodeKey, const QString& text, const QIcon& icon)
{
    auto* item = parent == nullptr ? new QTreeWidgetItem(this, { text }) : new QTreeWidgetItem(parent, { text });
    item->setData(0, kKeyRole, nodeKey);
    item->setIcon(0, icon);
    return item;
}

void SeasonTree::clearToRoot()
{
    m_highlight = QPersistentModelIndex();
    clear();
    addNode(nullptr, kRootKey, QStringLiteral("Gp2 Track's"), slotIcon())->setExpanded(true);
}

void SeasonTree::InitTree()
{
    clearToRoot();
    QTreeWidgetItem* last = nullptr;
    for (int slot = 1; slot <= 16; ++slot)
        last = addNode(root(), slotKey(slot), emptySlotText(slot), slotIcon());
    scrollToItem(last);
}

QTreeWidgetItem* SeasonTree::addSlot(
    int slot, const QString& path, const QString& name, const QString& bigPic, const QString& smallPic)
{
    if (path.isEmpty())
        return addNode(root(), slotKey(slot), emptySlotText(slot), slotIcon());
    QTreeWidgetItem* item = addNode(root(), slotKey(slot), occupiedSlotText(slot, name), slotIcon());
    setSlotChild(item, QStringLiteral("Track"), path);
    if (!bigPic.isEmpty())
        setSlotChild(item, QStringLiteral("BPic"), QStringLiteral("Big Pic: ") + bigPic);
    if (!smallPic.isEmpty())
        setSlotChild(item, QStringLiteral("SPic"), QStringLiteral("Small Pic: ") + smallPic);
    return item;
}

QTreeWidgetItem* SeasonTree::setSlotChild(QTreeWidgetItem* slotItem, const QString& suffix, const QString& text)
{
    const QString childKey = key(slotItem) + QLatin1Char('-') + suffix;
    for (int i = 0; i < slotItem->childCount(); ++i) {
        QTreeWidgetItem* child = slotItem->child(i);
        if (key(child) == childKey) {
            child->setText(0, text);
            if (suffix == QLatin1String("Track"))
                markMissingTrack(slotItem, child, text);
            return child;
        }
    }
    const bool isTrack = suffix == QLatin1String("Track");
    QTreeWidgetItem* child = addNode(slotItem, childKey, text, isTrack ? trackIcon() : pictureIcon());
    if (isTrack)
        markMissingTrack(slotItem, child, text);
    return child;
}

void SeasonTree::markMissingTrack(QTreeWidgetItem* slotItem, QTreeWidgetItem* trackItem, const QString& path)
{
    // A slot whose track file is gone would export nothing for it: it shows so before the export says.
    const bool missing = !QFileInfo(path).isFile();
    QFont font = trackItem->font(0);
    font.setItalic(missing);
    trackItem->setFont(0, font);
    const QString tip
        = missing ? QStringLiteral("The track file %1 was not found.").arg(QDir::toNativeSeparators(path)) : QString();
    trackItem->setToolTip(0, tip);
    slotItem->setToolTip(0, tip);
    trackItem->setIcon(0, missing ? missingTrackIcon() : trackIcon());
}

void SeasonTree::removeNode(const QString& nodeKey)
{
    delete node(nodeKey);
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

QTreeWidgetItem* SeasonTree::slotNode(int slot) const
{
    return slot >= 1 && slot <= 16 ? node(slotKey(slot)) : nullptr;
}

QString SeasonTree::key(const QTreeWidgetItem* item)
{
    return item == nullptr ? QString() : item->data(0, kKeyRole).toString();
}

QString SeasonTree::slotKey(int slot)
{
    return QLatin1Char('t') + QString::number(slot + 10);
}

int SeasonTree::slotOfKey(const QString& nodeKey)
{
    bool ok = false;
    const int number = nodeKey.mid(1, 2).toInt(&ok);
    if (!nodeKey.startsWith(QLatin1Char('t')) || !ok || number < 11 || number > 26)
        return 0;
    return number - 10;
}

QString SeasonTree::emptySlotText(int slot)
{
    return QStringLiteral("Track ") + QString::number(slot);
}

QString SeasonTree::occupiedSlotText(int slot, const QString& name)
{
    return QString::number(slot) + QStringLiteral(". ") + (name.isEmpty() ? QStringLiteral("-[No Name]-") : name);
}

int SeasonTree::nodeCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<SeasonTree*>(this)); *it != nullptr; ++it)
        ++count;
    return count;
}

void SeasonTree::selectNode(QTreeWidgetItem* item)
{
    setCurrentItem(item);
    if (item != nullptr)
        scrollToItem(item);
}

QTreeWidgetItem* SeasonTree::dropHighlight() const
{
    return m_highlight.isValid() ? itemFromIndex(m_highlight) : nullptr;
}

void SeasonTree::setDropHighlight(QTreeWidgetItem* item)
{
    QTreeWidgetItem* old = dropHighlight();
    if (old == item)
        return;
    if (old != nullptr) {
        old->setData(0, Qt::BackgroundRole, QVariant());
        old->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_highlight = item == nullptr ? QPersistentModelIndex() : QPersistentModelIndex(indexFromItem(item));
    if (item != nullptr) {
        item->setBackground(0, palette().brush(QPalette::Active, QPalette::Highlight));
        item->setForeground(0, palette().brush(QPalette::Active, QPalette::HighlightedText));
    }
}

void SeasonTree::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A press on the expand sign only opens or closes the node.
    const bool onBranch = item != nullptr && event->position().x() < visualItemRect(item).left();
    QTreeWidget::mousePressEvent(event);
    if (item != nullptr && !onBranch && currentItem() == item)
        Q_EMIT nodeClicked(item);
}

void SeasonTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem* item = currentItem();
        if (item != nullptr && item != root())
            Q_EMIT deletePressed(item);
        event->accept();
        return;
    }
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != nullptr && currentItem() != before)
        Q_EMIT nodeClicked(currentItem());
}

void SeasonTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptedDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    setDropHighlight(itemAt(event->position().toPoint()));
    takeAsCopy(event);
}

void SeasonTree::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptedDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    setDropHighlight(itemAt(event->position().toPoint()));
    takeAsCopy(event);
}

void SeasonTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearDropHighlight();
    event->accept();
}

void SeasonTree::dropEvent(QDropEvent* event)
{
    if (!acceptedDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The highlight follows the pointer; a drop without a move before it aims at the node under it.
    if (const QString season = droppedSeason(event->mimeData()); !season.isEmpty()) {
        clearDropHighlight();
        takeAsCopy(event);
        Q_EMIT seasonDropped(season);
        return;
    }
    setDropHighlight(itemAt(event->position().toPoint()));
    takeAsCopy(event);
    Q_EMIT dropped(event->mimeData());
}

const QIcon& SeasonTree::slotIcon()
{
    // Image 1 normally, image 2 while selected.
    if (m_slotIcon.isNull()) {
        const QStyle* look = style();
        m_slotIcon.addPixmap(controls::standardIcon(QStyle::SP_DirClosedIcon, look).pixmap(16, 16), QIcon::Normal);
        m_slotIcon.addPixmap(controls::standardIcon(QStyle::SP_DirOpenIcon, look).pixmap(16, 16), QIcon::Selected);
    }
    return m_slotIcon;
}

const QIcon& SeasonTree::trackIcon()
{
    if (m_trackIcon.isNull())
        m_trackIcon = controls::standardIcon(QStyle::SP_FileIcon, style());
    return m_trackIcon;
}

const QIcon& SeasonTree::missingTrackIcon()
{
    if (m_missingTrackIcon.isNull())
        m_missingTrackIcon = controls::standardIcon(QStyle::SP_MessageBoxWarning, style());
    return m_missingTrackIcon;
}

const QIcon& SeasonTree::pictureIcon()
{
    if (m_pictureIcon.isNull())
        m_pictureIcon = controls::standardIcon(QStyle::SP_FileDialogContentsView, style());
    return m_pictureIcon;
}

} // namespace velmora::season::ui
