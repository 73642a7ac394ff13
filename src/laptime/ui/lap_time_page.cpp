/*
 * Shows the stored lap times in a flat, draggable list and keeps that list in step with the store
 * file. Adding and deleting change the file first and then call LoadTimeData(), which reads
 * everything back, so the model is never edited on its own. Positions are 1-based towards the user
 * and callers, with 0 meaning no selection, and become 0-based only for the model and the store.
 * Store work runs through runGuarded, which reports failures to the shared messages object.
 */
#include "laptime/ui/lap_time_page.h"

#include "controls/busy_cursor.h"
#include "harnix/lap_time_store.h"
#include "harnix/messages.h"
#include "laptime/lap_record_line.h"
#include "laptime/lap_time_list_model.h"
#include "laptime/ui/add_time_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::laptime::ui {

QString lapTimeListCutText(qsizetype stored)
{
    return QStringLiteral("The lap time database holds %1 times; the list can show only the first %2 of them.")
        .arg(stored)
        .arg(LapTimeListModel::kMaxRows);
}

LapTimePage::LapTimePage(
    harnix::Messages& messages, const harnix::LapTimeStore& laps, QString storeDir, QWidget* parent)
    : QWidget(parent)
    , m_messages(messages)
    , m_laps(laps)
    , m_storeDir(std::move(storeDir))
    , m_model(new LapTimeListModel(this))
    , m_list(new QTreeView(this))
    , m_delete(new QPushButton(QStringLiteral("&Delete"), this))
    , m_add(new QPushButton(QStringLiteral("&Add Time"), this))
{
    setObjectName(QStringLiteral("LapTimePage"));
    m_list->setObjectName(QStringLiteral("lstTime"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true); // a long store lists without measuring every row
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(false);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    // Together with DragOnly this makes a drag hand out a copy: the row stays in the list and
    // nothing can be dropped onto it.
    m_list->setDefaultDropAction(Qt::CopyAction);
    QHeaderView* header = m_list->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    // Indexed by column number, so the array needs an entry for each column up to ColumnCount. The
    // position column may be widened below, because its need depends on font and style.
    int widths[] = { 40, 120, 110, 60, 40 };
    widths[LapTimeListModel::PosColumn] = std::max(widths[LapTimeListModel::PosColumn], positionColumnWidth());
    for (int column = 0; column < LapTimeListModel::ColumnCount; ++column)
        header->resizeSection(column, widths[column]);

    m_delete->setObjectName(QStringLiteral("cmdDelete"));
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_add);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, [this] { addTime(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteSelectedTime(); });
}

int LapTimePage::positionColumnWidth() const
{
    // The widest position the list can hold, in the list's own font and cell margins.
    QStyleOptionViewItem cell;
    // Takes palette, state and font metrics from the list, so the style measures the cell as it
    // would be drawn there. The text is the largest row number, which has the most digits.
    cell.initFrom(m_list);
    cell.features = QStyleOptionViewItem::HasDisplay;
    cell.text = QString::number(LapTimeListModel::kMaxRows);
    cell.font = m_list->font();
    cell.fontMetrics = m_list->fontMetrics();
    const int cellWidth = m_list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), m_list).width();
    return std::max(cellWidth, m_list->header()->sectionSizeHint(LapTimeListModel::PosColumn));
}

QString LapTimePage::storeFileIn(const QString& storeDir)
{
    return storeDir + QStringLiteral("/Time.lda");
}

QString LapTimePage::storeFile() const
{
    return storeFileIn(m_storeDir);
}

QString LapTimePage::tempFile() const
{
    return m_storeDir + QStringLiteral("/tmpTime.lda");
}

void LapTimePage::LoadTimeData()
{
    // Cleared before the read, so a failure leaves an empty list and not rows that may no longer
    // match the file.
    m_model->setLines({});
    runGuarded(m_messages, QStringLiteral("LoadTimeData()"), [this] {
        m_model->setLines(m_laps.getAllRecords(storeFile()));
        // Told once: every add and delete lists the store again, and it stays too long for the
        // list until it has been cut down below the limit (or another store is listed).
        if (m_model->storedCount() <= m_model->rowCount()) {
            m_cutToldFor.clear();
        } else if (m_cutToldFor != storeFile()) {
            m_cutToldFor = storeFile();
            m_messages.information(lapTimeListCutText(m_model->storedCount()));
        }
    });
}

void LapTimePage::addTime()
{
    {
        // The inner block destroys the dialog before the list is read again. The reload does not
        // depend on how the dialog was closed.
        AddTimeDialog dialog(m_messages, m_laps, storeFile(), window());
        dialog.exec();
    }
    LoadTimeData();
}

void LapTimePage::deleteSelectedTime()
{
    // Taken before the reload, which replaces the rows and with them the selection. With the third
    // row selected this is 3, and the store is asked to delete record 2, counting from 0.
    const int position = selectedPosition();
    if (position == 0)
        return;
    const controls::BusyCursor busy;
    runGuarded(m_messages, QStringLiteral("cmdDelete_Click()"),
        [this, position] { m_laps.DeleteRecord(storeFile(), tempFile(), position - 1); });
    // Runs after a failed delete too, so the list shows what the file really holds.
    LoadTimeData();
    const int rows = m_model->rowCount();
    if (rows > 0)
        selectPosition(std::min(position, rows));
}

void LapTimePage::saveSlotRecord(const LapRecordFields& record, const QString& source)
{
    // Only the time is required; the other fields may be empty. The check comes before the store
    // is touched.
    if (record.time.isEmpty()) {
        m_messages.information(QStringLiteral("You must have a time to save a time."));
        return;
    }
    const controls::BusyCursor busy;
    if (runGuarded(m_messages, source, [this, &record] { m_laps.SaveNew(storeFile(), lapRecordLine(record)); }))
        LoadTimeData();
}

int LapTimePage::selectedPosition() const
{
    // The model's rows count from 0, so 1 is added to leave 0 free for "none".
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.constFirst().row() + 1;
}

void LapTimePage::selectPosition(int position)
{
    // Position 0 or one past the end is expected to give an invalid index, and the selection then
    // stays as it was.
    const QModelIndex index = m_model->index(position - 1, 0);
    if (!index.isValid())
        return;
    m_list->setCurrentIndex(index);
    // The current index and the selection are separate in Qt. selectedPosition() reads the
    // selection, so the whole row is selected explicitly here.
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
}

} // namespace velmora::laptime::ui
