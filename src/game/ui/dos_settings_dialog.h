#pragma once

#include "game/dos_settings.h"

#include <QDialog>

class QLineEdit;

namespace velmora::harnix {
class FileTools;
class Registry;
class Messages;
}

namespace velmora::game::ui {

// DosSettingsDialog, "DOS Settings": how the game's DOS programs are run. The boxes start with
// the stored settings; "OK" stores them, "Cancel" leaves them as they were.
class DosSettingsDialog : public QDialog {
    Q_OBJECT
public:
    DosSettingsDialog(harnix::FileTools& files, const harnix::Registry& registry, harnix::Messages& messages,
        QWidget* parent = nullptr);

    QLineEdit* dosBoxCommandEdit() const { return m_command; }
    QLineEdit* configFileEdit() const { return m_config; }
    QLineEdit* driveFolderEdit() const { return m_drive; }

    // What the boxes say.
    DosSettings boxSettings() const;
    // The stored settings into the boxes.
    void loadSettings();
    // Browse buttons: a chosen file or folder goes into its box.
    void browseConfigFile();
    void browseDriveFolder();
    // Stores the boxes and closes; a configuration file that does not exist, or a folder that
    // cannot be drive C:, is told and the dialog stays open.
    void saveSettings();

private:
    harnix::FileTools& m_files;
    const harnix::Registry& m_registry;
    harnix::Messages& m_messages;
    QLineEdit* m_command;
    QLineEdit* m_config;
    QLineEdit* m_drive;
};

} // namespace velmora::game::ui
