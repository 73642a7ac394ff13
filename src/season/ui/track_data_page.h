#pragma once

#include "season/slot_data.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace velmora::controls {
class UpDown;
}
namespace velmora::laptime {
struct LapRecordFields;
}

namespace velmora::season::ui {

// The "Track Data" page (inside the frame fraData): the fields of the slot shown. It shows no pictures but
// keeps the slot's two picture paths, which the Menu Pics page shows.
class TrackDataPage : public QWidget {
    Q_OBJECT
public:
    enum class Picture { Large, Small };

    explicit TrackDataPage(QWidget* parent = nullptr);

    // The fields' current texts (laps = the laps control's displayed text) and the picture paths.
    SlotData slotData() const;
    // Fills every field from the slot (laps already resolved by LoadTrackData; a laps text whose
    // whole part is not 3..126 gives 3, as LoadTrackData does).
    void setSlotData(const SlotData& data);

    // The slot's large or small menu picture, "" for none.
    const QString& picture(Picture which) const;
    void setPicture(Picture which, const QString& path);
    void clearPicture(Picture which);
    // The time, team, driver and date of one lap record into its four boxes.
    void setQualRecord(const laptime::LapRecordFields& record);
    void setRaceRecord(const laptime::LapRecordFields& record);

    void ClearText();
    // Digits-only input for the boxes that take numbers. The page applies it when built; running
    // it again changes nothing.
    void SetTextProp();
    // Fills the adjective list from Adjectiv.ini ([Adjectiv] country=adjective). A missing file leaves it empty.
    void LoadAdjectives(const QString& adjectivIni);
    // The adjective listed for a country, "" when none. Looks in the file LoadAdjectives was
    // given, else in Adjectiv.ini of the program directory.
    QString GetAdjective(const QString& country) const;

    controls::UpDown* laps() const;
    // txtName: the tree follows its focus.
    QLineEdit* nameBox() const { return m_name; }
    // What to do when the page holds no track, shown beside the path caption until a track is there.
    QLabel* emptyHint() const { return m_emptyHint; }

    // Placed disabled; the jam check and the lap time database connect and enable them.
    QPushButton* jamCheckButton() const { return m_jamCheck; }
    QPushButton* saveQualButton() const { return m_saveQual; }
    QPushButton* saveRaceButton() const { return m_saveRace; }

Q_SIGNALS:
    // The user changed txtName (the tree shows the new name).
    void nameEdited(const QString& name);

private:
    // The range a number box takes, as its caption gives it, and what gp2.exe can hold of it.
    struct NumberRange {
        double low;
        double high;
        QString unit; // " m", or "" for a plain figure
        double gameHigh; // the most the export writes
    };
    // The time and date boxes of both records complete their separators while typed.
    void applyEntryMasks();
    // Marks the box while its text lies outside `range`: an error look, a warning icon, a tooltip and
    // an accessible description naming the range; cleared when the text is back in range or empty.
    void markRange(QLineEdit* box, QAction* warning, const NumberRange& range);

    QLineEdit* m_path;
    QLineEdit* m_name;
    QLineEdit* m_country;
    QComboBox* m_adjective;
    controls::UpDown* m_laps;
    QLineEdit* m_length;
    QLineEdit* m_tire;
    QLineEdit* m_qDriver;
    QLineEdit* m_qTeam;
    QLineEdit* m_qTime;
    QLineEdit* m_qDate;
    QLineEdit* m_rDriver;
    QLineEdit* m_rTeam;
    QLineEdit* m_rTime;
    QLineEdit* m_rDate;
    QPushButton* m_jamCheck;
    QPushButton* m_saveQual;
    QPushButton* m_saveRace;
    QLabel* m_emptyHint;
    QAction* m_lengthWarning = nullptr;
    QAction* m_tireWarning = nullptr;
    QString m_largePicture;
    QString m_smallPicture;
    QString m_adjectivIni;
};

} // namespace velmora::season::ui
