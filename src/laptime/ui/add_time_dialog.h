#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velmora::harnix {
class LapTimeStore;
}
namespace velmora::harnix {
class Messages;
}

namespace velmora::laptime::ui {

// AddTimeDialog, "Add New Time": one lap time typed in and appended to the lap time store.
class AddTimeDialog : public QDialog {
    Q_OBJECT
public:
    AddTimeDialog(
        harnix::Messages& messages, const harnix::LapTimeStore& laps, QString storeFile, QWidget* parent = nullptr);

    // The line the boxes make: time;date;kind;driver;team;track, nothing checked.
    QString recordLine() const;

    // Appends the line and closes. A failure is shown in the error box and the dialog stays open
    // with what was typed.
    void saveTime();

private:
    harnix::Messages& m_messages;
    const harnix::LapTimeStore& m_laps;
    QString m_storeFile;
    QComboBox* m_type;
    QLineEdit* m_track;
    QLineEdit* m_time;
    QLineEdit* m_driver;
    QLineEdit* m_team;
    QLineEdit* m_date;
    QPushButton* m_save;
    QPushButton* m_close;
};

} // namespace velmora::laptime::ui
