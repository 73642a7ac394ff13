#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTreeView;

namespace velmora::harnix {
class LapTimeStore;
}
namespace velmora::laptime {
class LapTimeListModel;
}
namespace velmora::harnix {
class Messages;
}
namespace velmora::laptime {
struct LapRecordFields;
}

namespace velmora::laptime::ui {

// The content of the "Lap Time Database" page (fraLapTime): the list of stored lap times timeList,
// whose rows can be dragged onto the season tree, and the buttons to add and delete times.
class LapTimePage : public QWidget {
    Q_OBJECT
public:
    LapTimePage(
        harnix::Messages& messages, const harnix::LapTimeStore& laps, QString storeDir, QWidget* parent = nullptr);

    // The store and the temporary file its deletions go through, in storeDir (the data folder).
    static QString storeFileIn(const QString& storeDir);
    QString storeFile() const;
    QString tempFile() const;

    QTreeView* timeList() const { return m_list; }
    LapTimeListModel* listModel() const { return m_model; }

    // Lists the store in one read; an empty or missing store gives an empty list (and leaves an
    // empty store file). A store too long for the list is listed up to its limit and the user is
    // told, once while it stays too long. Errors in the box with source "LoadTimeData()".
    void LoadTimeData();
    // Shows AddTimeDialog modally and lists the store again when it closes.
    void addTime();
    // Deletes the selected record, lists the store again and selects the row now at the deleted
    // one's place, or the last row. Nothing without a selection.
    void deleteSelectedTime();
    // A slot's qualifying or race record into the store; "You must have a time to save a time."
    // when it has no time. `source` names the button in the error box.
    void saveSlotRecord(const LapRecordFields& record, const QString& source);

    // The "Pos." of the selected row, 0 for none.
    int selectedPosition() const;
    // Selects the row with that "Pos." (1-based) and shows it.
    void selectPosition(int position);

private:
    // Wide enough for the highest position and for the column's caption.
    int positionColumnWidth() const;

    harnix::Messages& m_messages;
    const harnix::LapTimeStore& m_laps;
    QString m_storeDir;
    LapTimeListModel* m_model;
    QTreeView* m_list;
    QPushButton* m_delete;
    QPushButton* m_add;
    QString m_cutToldFor; // the store last told to be too long for the list, "" once it fitted
};

// The text the user is shown when the store holds more times than the list can show.
QString lapTimeListCutText(qsizetype stored);

} // namespace velmora::laptime::ui
