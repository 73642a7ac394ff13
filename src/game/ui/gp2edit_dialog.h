#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace velmora::harnix {
class Messages;
}

namespace velmora::game::ui {

// Gp2EditDialog: the sections of the season's GP2Edit patch file, a ticked one applied by the export.
// It works on [Misc] ExePath and Exe of the working copy.
class Gp2EditDialog : public QDialog {
    Q_OBJECT
public:
    Gp2EditDialog(harnix::Messages& messages, QString workingCopy, QWidget* parent = nullptr);

    // Fills the list from the file [Misc] ExePath names, an entry unticked when its code occurs in
    // [Misc] Exe. RuntimeError when the file cannot be read; the list then stays empty and
    // "&Save" disabled, so that only "&Remove" can change the season.
    void load();

    // [Misc] Exe = the codes of the unticked entries in list order; the dialog stays open.
    void saveChoices();
    // Detaches the patch file and closes.
    void removePatchFile();

    // The codes the entries stand for, in list order.
    QStringList entryCodes() const;

    QListWidget* sectionList() const { return m_list; }
    QLabel* helmetsWarning() const { return m_warning; }

private:
    harnix::Messages& m_messages;
    QString m_workingCopy;
    QListWidget* m_list;
    QLabel* m_warning;
    QPushButton* m_save;
};

} // namespace velmora::game::ui
