#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

namespace velmora::laptime {

// The rows of the lap time list: one per store line in file order, unsorted, with the columns
// "Pos." (the record number + 1), "Track", "Driver", "Time" and "Type". Date and team are not
// shown. Positions are 16-bit numbers in the list, so at most kMaxRows lines are listed.
class LapTimeListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PosColumn, TrackColumn, DriverColumn, TimeColumn, TypeColumn, ColumnCount };
    static constexpr qsizetype kMaxRows = 32767;
    // The row key ("k" + record number), as the list keeps it.
    static constexpr int kKeyRole = Qt::UserRole;

    explicit LapTimeListModel(QObject* parent = nullptr);

    // Replaces every row with the lines of a store.
    void setLines(const QStringList& lines);
    // How many lines the store held when last listed; more than rowCount() when it was cut.
    qsizetype storedCount() const { return m_storedCount; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // The "Pos." of the first row among the indexes.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    // The lines themselves: a view asks only for the rows it shows, so they are split on demand.
    QStringList m_lines;
    qsizetype m_storedCount = 0;
};

} // namespace velmora::laptime
