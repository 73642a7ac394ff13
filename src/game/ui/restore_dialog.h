#pragma once

#include "game/restore_point.h"

#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace velmora::harnix {
class Messages;
}

namespace velmora::game::ui {

// RestoreDialog, "Restore Game Files": the restore points of one GP2 folder, newest first, with
// their date, season and files; "&Restore" puts the chosen one back.
class RestoreDialog : public QDialog {
    Q_OBJECT
public:
    RestoreDialog(
        std::vector<RestorePoint> points, QString gp2Dir, harnix::Messages& messages, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    // Asks first when a file was changed since by something else, then puts the files back and
    // tells what was done; closes when the restore ran. Errors end in the standard error box.
    void restore();
    // What the last restore reported ("" before one).
    const QString& report() const { return m_report; }

private:
    std::vector<RestorePoint> m_points;
    QString m_gp2Dir;
    harnix::Messages& m_messages;
    QTreeWidget* m_list;
    QPushButton* m_restore;
    QString m_report;
};

} // namespace velmora::game::ui
