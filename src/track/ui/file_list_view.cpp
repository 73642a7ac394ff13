#include "track/ui/file_list_view.h"
#include "controls/standard_icon.h"

#include "track/file_item_mime.h"
#include "track/file_panel_kind.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

namespace velmora::track::ui {

namespace {

// The path an item stands for: a file's key, a folder's or a drive's without its prefix.
QString pathOfKey(const QString& key)
{
    // The prefix is matched without regard to case and cut off by its length: "dirC:\Tracks"
    // becomes "C:\Tracks". A key with neither prefix is returned unchanged.
    if (key.startsWith(QLatin1String("drive"), Qt::CaseInsensitive))
        return key.mid(5);
    if (key.startsWith(QLatin1String("dir"), Qt::CaseInsensitive))
        return key.mid(3);
    return key;
}

} // namespace

// One row per entry, its three columns read from the entry; each column's sort key is kept beside
// it so that sorting compares no freshly folded strings.
class FileListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Asked each time drag data is built, so the answer is the kind at that moment and not the one
    // at filling time. While it is empty, NotSupported is sent.
    std::function<int()> kind;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Row& row = m_rows.at(index.row());
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return column == 0 ? row.entry.text : column == 1 ? row.entry.size : row.entry.modified;
        case Qt::DecorationRole:
            return column == 0 ? QVariant(FileListView::icon(row.entry.icon)) : QVariant();
        case FileListView::kKeyRole:
            return column == 0 ? QVariant(row.entry.key) : QVariant();
        case FileListView::kSortRole:
            return row.sortKeys.at(static_cast<size_t>(column));
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
        // Only files are renamed; folders and drives keep their labels.
        if (index.column() == 0 && !m_rows.at(index.row()).folder)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const std::array<const char*, 3> captions { "Name", "Size", "Modified" };
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 3)
            return QAbstractTableModel::headerData(section, orientation, role);
        return QString::fromLatin1(captions.at(static_cast<size_t>(section)));
    }

    void append(const QList<FileListEntry>& entries)
    {
        if (entries.isEmpty())
            return;
        const int first = static_cast<int>(m_rows.size());
        beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
        m_rows.reserve(m_rows.size() + entries.size());
        for (const FileListEntry& entry : entries) {
            m_rows.append(
                { entry, { entry.text.toCaseFolded(), entry.size.toCaseFolded(), entry.modified.toCaseFolded() },
                    isFolderKey(entry.key) });
        }
        endInsertRows();
        ++m_generation;
    }

    void clear()
    {
        if (m_rows.isEmpty())
            return;
        beginRemoveRows({}, 0, static_cast<int>(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
        ++m_generation;
    }

    // A stable sort on one column's key: rows with equal keys keep their order either way round.
    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= 3 || m_rows.size() < 2)
            return;
        const auto at = static_cast<size_t>(column);
        QList<int> byKey(m_rows.size());
        std::iota(byKey.begin(), byKey.end(), 0);
        std::stable_sort(byKey.begin(), byKey.end(), [&](int a, int b) {
            const QString& left = m_rows.at(a).sortKeys.at(at);
            const QString& right = m_rows.at(b).sortKeys.at(at);
            return order == Qt::AscendingOrder ? left < right : right < left;
        });
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<Row> sorted;
        sorted.reserve(m_rows.size());
        QList<int> newRow(m_rows.size());
        for (int to = 0; to < byKey.size(); ++to) {
            sorted.append(std::move(m_rows[byKey.at(to)]));
            newRow[byKey.at(to)] = to;
        }
        m_rows = std::move(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(this->index(newRow.at(index.row()), index.column()));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    const QString& text(int row) const { return m_rows.at(row).entry.text; }
    const QString& key(int row) const { return m_rows.at(row).entry.key; }
    int icon(int row) const { return m_rows.at(row).entry.icon; }
    // Goes up with every change of the rows' contents (not with their order).
    quint64 generation() const { return m_generation; }

    QStringList mimeTypes() const override
    {
        return { QString::fromLatin1(kFileItemMimeType), QStringLiteral("text/uri-list") };
    }

    // The season tree reads the item and its kind; other programs take the file's URL.
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        // Only the first valid index counts, because a selected row can arrive as several indexes,
        // one per column. The key is stored in column 0 alone, hence the step to that sibling
        // before it is read.
        for (const QModelIndex& index : indexes) {
            if (!index.isValid())
                continue;
            const QString path = pathOfKey(index.siblingAtColumn(0).data(FileListView::kKeyRole).toString());
            QMimeData* data = makeFileItemMime({ path, kind ? kind() : static_cast<int>(FilePanel::NotSupported) });
            data->setUrls({ QUrl::fromLocalFile(path) });
            return data;
        }
        // Null means there was nothing valid to drag; startDrag checks for it and gives up.
        return nullptr;
    }

    // Items only ever leave the list as copies: a move would let a drop target delete the file's row.
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }

private:
    struct Row {
        FileListEntry entry;
        std::array<QString, 3> sortKeys; // each column's text, case-folded
        bool folder = false;
    };

    QList<Row> m_rows;
    quint64 m_generation = 0;
};

namespace {

// The row whose name is widest in `metrics`, and the width to allow for it. Names are summed from
// per-character widths (kerning mostly narrows a name, so the sum is seldom short) and only the few
// widest sums are shaped exactly: shaping every name of a big folder costs more than the layout.
std::pair<int, int> widestName(const FileListModel& model, const QFontMetrics& metrics)
{
    std::array<int, 256> latin {};
    latin.fill(-1);
    const auto charWidth = [&](QChar c) {
        if (c.unicode() >= latin.size())
            return metrics.horizontalAdvance(c);
        int& width = latin[c.unicode()];
        if (width < 0)
            width = metrics.horizontalAdvance(c);
        return width;
    };
    constexpr int kMeasured = 8;
    std::vector<std::pair<int, int>> top; // (estimate, row), widest first
    int widestEstimate = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        int estimate = 0;
        for (QChar c : model.text(row))
            estimate += charWidth(c);
        widestEstimate = std::max(widestEstimate, estimate);
        if (top.size() == kMeasured && estimate <= top.back().first)
            continue;
        const auto at = std::upper_bound(top.begin(), top.end(), estimate,
            [](int value, const std::pair<int, int>& item) { return value > item.first; });
        top.insert(at, { estimate, row });
        if (top.size() > kMeasured)
            top.pop_back();
    }
    int widestRow = top.empty() ? -1 : top.front().second;
    int widest = 0;
    for (const auto& [estimate, row] : top) {
        const int exact = metrics.horizontalAdvance(model.text(row));
        if (exact > widest) {
            widest = exact;
            widestRow = row;
        }
    }
    return { widestRow, std::max(widest, widestEstimate) };
}

} // namespace

// Draws the three columns of a row in details view (the list itself has one column) and hands an
// edited label back to the view rather than to the model.
class FileListDelegate : public QStyledItemDelegate {
public:
    // The view is both the parent and the source of the view number and header, so the pointer
    // stays valid for the delegate's whole life.
    explicit FileListDelegate(FileListView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_view->view() != FileView::Details) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QHeaderView* header = m_view->header();
        for (int column = 0; column < 3; ++column) {
            QStyleOptionViewItem cell = option;
            cell.rect = QRect(header->sectionViewportPosition(column), option.rect.y(), header->sectionSize(column),
                option.rect.height());
            if (column != 0)
                cell.state &= ~QStyle::State_HasFocus;
            QStyledItemDelegate::paint(painter, cell, index.siblingAtColumn(column));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_view->view() == FileView::List)
            return listItemSize(option);
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_view->view() == FileView::Details)
            size.setWidth(m_view->header()->length());
        return size;
    }

    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        if (m_view->view() == FileView::Details)
            cell.rect.setWidth(m_view->header()->sectionSize(0));
        QStyledItemDelegate::updateEditorGeometry(editor, cell, index);
    }

    // The model argument is ignored, so the row keeps its old label until the owner changes it.
    // Row and text are copied into the queued call because the editor may be gone when it runs. An
    // unchanged text is reported as well.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* line = qobject_cast<QLineEdit*>(editor);
        if (line == nullptr)
            return;
        // The rename lists the folder again, which must not happen while the editor is closing.
        QMetaObject::invokeMethod(
            m_view,
            [view = m_view, row = index.row(), text = line->text()] { Q_EMIT view->renameRequested(row, text); },
            Qt::QueuedConnection);
    }

private:
    // Every item of the list view takes the size of the widest name, so that the view lays out the
    // rows without measuring each of them.
    QSize listItemSize(const QStyleOptionViewItem& option) const
    {
        const FileListModel& model = *m_view->m_model;
        if (m_listSize.isValid() && m_listGeneration == model.generation() && m_listFont == option.font)
            return m_listSize;
        const auto [row, width] = widestName(model, option.fontMetrics);
        QSize size;
        if (row >= 0) {
            size = QStyledItemDelegate::sizeHint(option, model.index(row, 0));
            size.rwidth() += std::max(0, width - option.fontMetrics.horizontalAdvance(model.text(row)));
        }
        m_listSize = size;
        m_listGeneration = model.generation();
        m_listFont = option.font;
        return size;
    }

    FileListView* m_view;
    mutable QSize m_listSize;
    mutable quint64 m_listGeneration = 0;
    mutable QFont m_listFont;
};

FileListView::FileListView(QWidget* parent)
    : QListView(parent)
    , m_model(new FileListModel(this))
    , m_header(new QHeaderView(Qt::Horizontal, this))
{
    setModel(m_model);
    setItemDelegate(new FileListDelegate(this));

    m_header->setModel(m_model);
    m_header->setSectionsClickable(true);
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(true);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->resizeSection(0, 170);
    m_header->resizeSection(1, 70);
    m_header->resizeSection(2, 90);
    m_header->hide();
    connect(m_header, &QHeaderView::sectionClicked, this, &FileListView::headerClicked);
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        if (m_view == FileView::Details)
            scheduleDelayedItemsLayout();
    });

    setSelectionMode(QAbstractItemView::SingleSelection);
    // A second click on the selected file used to start a rename that a user typing to find a file
    // could not see coming: only F2 (and the pop-up menu, through edit()) opens the editor.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setDragEnabled(false);
    setAcceptDrops(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setView(FileView::List);
}

void FileListView::setView(FileView view)
{
    m_view = view;
    if (view == FileView::LargeIcons) {
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setIconSize(QSize(32, 32));
        setGridSize(QSize(84, 62));
        setWordWrap(true);
        // The grid places the icons: the view measures only the items it paints.
        setUniformItemSizes(false);
    } else {
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(view == FileView::List);
        setIconSize(QSize(16, 16));
        setGridSize(QSize());
        setWordWrap(false);
        // In details view every row is as wide as the header; in list view every item is as wide as
        // the widest name.
        setUniformItemSizes(true);
    }
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setDragEnabled(m_dragAllowed);
    m_header->setVisible(view == FileView::Details);
    updateGeometries();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void FileListView::updateGeometries()
{
    const int height = m_view == FileView::Details ? m_header->sizeHint().height() : 0;
    setViewportMargins(0, height, 0, 0);
    QListView::updateGeometries();
    if (m_view == FileView::Details) {
        const QRect area = viewport()->geometry();
        m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
        m_header->setOffset(horizontalScrollBar()->value());
    }
}

void FileListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    if (m_view == FileView::Details)
        m_header->setOffset(horizontalScrollBar()->value());
}

void FileListView::clearItems()
{
    m_model->clear();
}

void FileListView::addEntries(const QList<FileListEntry>& entries)
{
    m_model->append(entries);
}

QAbstractItemModel* FileListView::items() const
{
    return m_model;
}

int FileListView::count() const
{
    return m_model->rowCount();
}

QString FileListView::key(int row) const
{
    return row >= 0 && row < count() ? m_model->key(row) : QString();
}

QString FileListView::text(int row) const
{
    return row >= 0 && row < count() ? m_model->text(row) : QString();
}

int FileListView::selectedRow() const
{
    // Whether only the name or the whole row is selected depends on the full-row setting.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Single selection keeps all selected indexes in one row, so the first is enough.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void FileListView::selectRow(int row)
{
    // clear() drops the current index along with the selection, so startDrag finds no stale row
    // either.
    if (row < 0 || row >= count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void FileListView::sortBy(int column, Qt::SortOrder order)
{
    m_model->sort(column, order);
}

void FileListView::headerClicked(int column)
{
    m_sortColumn = column;
    // The order flips on every click, even when the column changes. From the initial ascending
    // state, a first click on "Size" sorts descending and a following click on "Name" ascending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sorting = true;
    sortBy(m_sortColumn, m_sortOrder);
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(m_sortColumn, m_sortOrder);
    // The selection follows its item to the new position, so the view scrolls there to keep it
    // visible.
    const int row = selectedRow();
    if (row >= 0)
        scrollTo(m_model->index(row, 0));
}

void FileListView::stopSorting()
{
    // The rows stay in their present order; only the flag and the arrow go.
    m_sorting = false;
    m_header->setSortIndicatorShown(false);
}

void FileListView::setDragAllowed(bool allowed)
{
    // Remembered besides being applied, since setView has to restore it and startDrag tests it
    // again.
    m_dragAllowed = allowed;
    setDragEnabled(allowed);
}

void FileListView::setDragKind(std::function<int()> kind)
{
    m_model->kind = std::move(kind);
}

qsizetype FileListView::baseNameLength(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : name.size();
}

bool FileListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QListView::edit(index, trigger, event))
        return false;
    // The view selects the whole text as it opens the editor; the selection is set again after.
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index)))
        line->setSelection(0, static_cast<int>(baseNameLength(line->text())));
    return true;
}

void FileListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button's menu comes with its release (rightReleased); the keyboard's comes here.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        Q_EMIT popupRequested();
        event->accept();
        return;
    }
    QListView::contextMenuEvent(event);
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT openRequested();
            event->accept();
            return;
        case Qt::Key_Backspace:
            Q_EMIT upRequested();
            event->accept();
            return;
        case Qt::Key_Menu:
            // Qt turns the Menu key into no context-menu event everywhere: it is taken here.
            if (event->modifiers() == Qt::NoModifier) {
                Q_EMIT popupRequested();
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    const int before = selectedRow();
    QListView::keyPressEvent(event);
    // Every key that moves the highlight shows the new item, not only up and down: in list and
    // icon view the neighbours sit to the left and right.
    const int after = selectedRow();
    if (after >= 0 && after != before)
        Q_EMIT keySelected();
}

void FileListView::mousePressEvent(QMouseEvent* event)
{
    // Set before the base class runs, because that emits the press signals and a handler may ask
    // for lastButton.
    m_lastButton = event->button();
    QListView::mousePressEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_lastButton = event->button();
    QListView::mouseDoubleClickEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class finishes the release first, so a handler that opens a menu does not interrupt
    // it. A release over empty space is not reported.
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && indexAt(event->position().toPoint()).isValid())
        Q_EMIT rightReleased(event->globalPosition().toPoint());
}

void FileListView::startDrag(Qt::DropActions)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : selectedRow();
    if (row < 0)
        return;
    // The drag carries the kind of the item it starts from, so that item is selected first.
    Q_EMIT aboutToDrag(row);
    if (!m_dragAllowed || selectedRow() != row)
        return;
    QMimeData* mime = m_model->mimeData({ m_model->index(row, 0) });
    if (mime == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(icon(m_model->icon(row)).pixmap(32, 32));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// ---------------------------------------------------------------------------------------------
// The icon set

namespace {

// One drawing at the small and the large icon size.
QIcon drawnIcon(const std::function<void(QPainter&, int)>& draw)
{
    QIcon icon;
    // The same drawing code runs at both sizes, so it has to scale everything by the side length
    // it receives.
    for (int s : { 16, 32 }) {
        QPixmap pixmap(s, s);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the icon; a pixmap
            // should not be copied while it is being painted on.
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            draw(p, s);
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A sheet of paper with a folded corner, the base of the file pictures.
void drawSheet(QPainter& p, int s, const QColor& paper)
{
    // Coordinates are in eighths of the side: at 16 pixels m is 2 and the sheet spans x 4 to 13.2
    // and y 2 to 14.4; at 32 all of it doubles. The pen and brush set here remain in force for the
    // caller.
    const qreal m = s / 8.0;
    QPainterPath sheet;
    sheet.moveTo(2 * m, m);
    sheet.lineTo(5.2 * m, m);
    sheet.lineTo(6.6 * m, 2.4 * m);
    sheet.lineTo(6.6 * m, 7.2 * m);
    sheet.lineTo(2 * m, 7.2 * m);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), s / 16.0));
    p.setBrush(paper);
    p.drawPath(sheet);
}

QIcon trackIcon()
{
    return drawnIcon([](QPainter& p, int s) {
        drawSheet(p, s, QColor(250, 250, 245));
        // A closed circuit with a chicane and a red start marker.
        const qreal m = s / 8.0;
        QPainterPath road;
        road.moveTo(2.8 * m, 3.0 * m);
        road.cubicTo(3.2 * m, 1.8 * m, 6.2 * m, 2.2 * m, 5.8 * m, 3.6 * m);
        road.cubicTo(5.6 * m, 4.4 * m, 4.6 * m, 4.2 * m, 4.8 * m, 5.0 * m);
        road.cubicTo(5.0 * m, 6.4 * m, 2.6 * m, 6.6 * m, 2.6 * m, 5.2 * m);
        road.closeSubpath();
        // drawSheet leaves the paper brush set; without this the loop would be filled instead of
        // just outlined.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 60, 70), s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(road);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 30, 30));
        // Centred on the point where the road path begins.
        p.drawEllipse(QPointF(2.8 * m, 3.0 * m), s / 14.0, s / 14.0);
    });
}

QIcon pictureIcon()
{
    return drawnIcon([](QPainter& p, int s) {
        const qreal m = s / 8.0;
        const QRectF frame(0.8 * m, 1.6 * m, 6.4 * m, 4.8 * m); // 4:3, as the menu pictures are
        p.setPen(QPen(QColor(90, 90, 90), s / 16.0));
        p.setBrush(QColor(150, 200, 240));
        p.drawRect(frame);
        QPainterPath hills;
        // The outline runs along the frame's bottom corners, so the hills always end at the
        // picture's edge.
        hills.moveTo(frame.left(), frame.bottom());
        hills.lineTo(frame.left() + 2.2 * m, frame.top() + 2.2 * m);
        hills.lineTo(frame.left() + 3.6 * m, frame.top() + 3.4 * m);
        hills.lineTo(frame.left() + 4.8 * m, frame.top() + 2.6 * m);
        hills.lineTo(frame.right(), frame.bottom());
        hills.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 150, 70));
        p.drawPath(hills);
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QPointF(frame.right() - 1.2 * m, frame.top() + 1.1 * m), 0.6 * m, 0.6 * m);
    });
}

QIcon ramDiskIcon()
{
    return drawnIcon([](QPainter& p, int s) {
        const qreal m = s / 8.0;
        // A memory module: a green board with black chips and gold contacts.
        const QRectF board(0.5 * m, 2.4 * m, 7.0 * m, 3.2 * m);
        p.setPen(QPen(QColor(30, 80, 30), s / 16.0));
        p.setBrush(QColor(40, 140, 60));
        p.drawRect(board);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        // The chips start 0.5, 2.7 and 4.9 units from the left edge and are 1.6 wide, so the last
        // ends at 6.5 of 7 and both margins are 0.5.
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(board.left() + (0.5 + 2.2 * i) * m, board.top() + 0.5 * m, 1.6 * m, 1.4 * m));
        p.setBrush(QColor(220, 180, 40));
        p.drawRect(QRectF(board.left() + 0.3 * m, board.bottom() - 0.7 * m, board.width() - 0.6 * m, 0.5 * m));
    });
}

} // namespace

QIcon FileListView::icon(int number)
{
    // Filled on demand and kept for the rest of the run. Nine slots let the numbers 1 to 8 index
    // directly, with slot 0 unused.
    static std::array<QIcon, 9> icons;
    if (number < 1 || number > 8)
        return {};
    // A reference into the cache, so the assignments below store the icon for later calls.
    QIcon& icon = icons[static_cast<size_t>(number)];
    if (icon.isNull()) {
        const QStyle* style = QApplication::style();
        switch (number) {
        case IconFolder:
            icon = controls::standardIcon(QStyle::SP_DirIcon, style);
            break;
        case IconTrack:
            icon = trackIcon();
            break;
        case IconPicture:
            icon = pictureIcon();
            break;
        case IconRemovable:
            icon = controls::standardIcon(QStyle::SP_DriveFDIcon, style);
            break;
        case IconFixed:
            icon = controls::standardIcon(QStyle::SP_DriveHDIcon, style);
            break;
        case IconNetwork:
            icon = controls::standardIcon(QStyle::SP_DriveNetIcon, style);
            break;
        case IconRamDisk:
            icon = ramDiskIcon();
            break;
        case IconCdRom:
            icon = controls::standardIcon(QStyle::SP_DriveCDIcon, style);
            break;
        default:
            break;
        }
    }
    return icon;
}

} // namespace velmora::track::ui
