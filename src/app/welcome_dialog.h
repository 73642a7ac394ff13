#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace velmora::app {

class MainWindow;

// What the user picked in the welcome. Closing it picks neither: the program starts without a game.
enum class WelcomeChoice { None, ChooseFolder, SampleInstallation };

// WelcomeDialog (frmWelcome): shown at a start without a GP2 folder. Says what the program is for
// and offers the two ways to a game folder: cmdChooseFolder and cmdSample.
class WelcomeDialog : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeDialog(QWidget* parent = nullptr);

    WelcomeChoice choice() const { return m_choice; }
    QPushButton* chooseFolderButton() const { return m_chooseFolder; }
    QPushButton* sampleButton() const { return m_sample; }

private:
    void pick(WelcomeChoice choice);

    WelcomeChoice m_choice = WelcomeChoice::None;
    QPushButton* m_chooseFolder;
    QPushButton* m_sample;
};

// The folder the sample installation is written to: in the per-user data folder.
QString sampleInstallationFolder(const QString& dataDir);

// What the start-up without a game folder ends with.
struct WelcomeOutcome {
    QString gameDir; // the game folder taken, "" for none
    QString season; // a season to open with it, "" for a new one
};

// The start-up without a game folder: the welcome, then the folder picker ("Select Gp2 Location")
// or the sample installation, as the user picked.
WelcomeOutcome welcomeWithoutGame(MainWindow& window);

// Writes the sample installation into the data folder (an earlier one there is used again) and
// takes it as the game folder, as a chosen folder is taken: stored as Gp2Path, shown in the status
// bar, the game commands opened. Without a default track path the file manager lists the sample's
// tracks. Its season, written when missing and never over one the user has, is the one to open.
// No game folder when it cannot be written (the error box, source "cmdSample_Click()").
WelcomeOutcome useSampleInstallation(MainWindow& window);

} // namespace velmora::app
