#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace velmora::harnix {
class Messages;
}

namespace velmora::game::ui {

// ResetRecordsDialog, "Reset Records": one driver, team, time and date for both lap records of every slot.
class ResetRecordsDialog : public QDialog {
    Q_OBJECT
public:
    // `today` is the date the date box starts with.
    ResetRecordsDialog(harnix::Messages& messages, QString workingCopy, const QDate& today = QDate::currentDate(),
        QWidget* parent = nullptr);

    // WriteAllRecords with the four texts, then closes.
    void resetRecords();

private:
    harnix::Messages& m_messages;
    QString m_workingCopy;
    QLineEdit* m_driver;
    QLineEdit* m_team;
    QLineEdit* m_time;
    QLineEdit* m_date;
};

} // namespace velmora::game::ui
