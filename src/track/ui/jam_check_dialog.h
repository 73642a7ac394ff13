#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace velmora::track::ui {

// JamCheckDialog: the jam files a track needs, found or missing in the game directory. A list
// filling the dialog and "OK", which closes it.
class JamCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit JamCheckDialog(QWidget* owner = nullptr);

    QListWidget* jamList() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }

    // The caption names the track as the command found it: "Jam Check - " + name.
    void setTrackName(const QString& name);
    // Fills the list for the track. RuntimeError when its jam list cannot be read; the list is
    // then left empty rather than half filled.
    void CheckJam(const QString& track, const QString& gp2Dir);

private:
    QListWidget* m_list;
    QPushButton* m_ok;
};

} // namespace velmora::track::ui
