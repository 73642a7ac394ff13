/*
 * Serves stored lap lines to a Qt view as a read-only table whose rows can be dragged out.
 * setLines swaps the whole list inside a model reset, and the view's later calls read from that
 * list, splitting a line when a cell needs one of its fields. The zero-based row gives the key
 * and, plus one, the position that is both shown and dragged.
 */
#include "laptime/lap_time_list_model.h"

#include "laptime/lap_record_line.h"
#include "laptime/lap_time_mime.h"

#include <QMimeData>

namespace velmora::laptime {

LapTimeListModel::LapTimeListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void LapTimeListModel::setLines(const QStringList& lines)
{
    beginResetModel();
    // Counted before the cut: 40000 lines give a stored count of 40000 but 32767 rows.
    m_storedCount = lines.size();
    m_lines = lines.size() > kMaxRows ? lines.first(kMaxRows) : lines;
    endResetModel();
}

int LapTimeListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent must report none.
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int LapTimeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LapTimeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const int row = index.row();
    // The key is the same for every column of a row: the first row has "k0" but shows position 1.
    if (role == kKeyRole)
        return QStringLiteral("k") + QString::number(row);
    if (role != Qt::DisplayRole)
        return {};
    // The position is not part of the line, so it is answered without splitting.
    if (index.column() == PosColumn)
        return QString::number(row + 1);
    LapRecordFields f = splitLapRecordLine(m_lines.at(row));
    switch (index.column()) {
    case TrackColumn:
        return f.track;
    case DriverColumn:
        return f.driver;
    case TimeColumn:
        return f.time;
    case TypeColumn:
        return f.kind;
    default:
        return {};
    }
}

QVariant LapTimeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const captions[ColumnCount] = { "Pos.", "Track", "Driver", "Time", "Type" };
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section]) : QVariant();
}

Qt::ItemFlags LapTimeListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList LapTimeListModel::mimeTypes() const
{
    return { QString::fromLatin1(kLapTimeMimeType), QStringLiteral("text/plain") };
}

QMimeData* LapTimeListModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row can supply one index per column. The first usable index decides, so a drag
    // carries one row even when several are selected.
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < m_lines.size())
            return makeLapTimeMime(index.row() + 1);
    }
    return nullptr;
}

Qt::DropActions LapTimeListModel::supportedDragActions() const
{
    // Copy only: after a move the view would try to remove the dragged row from the list.
    return Qt::CopyAction;
}

} // namespace velmora::laptime
