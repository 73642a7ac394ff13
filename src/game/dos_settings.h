#pragma once

#include <QString>

namespace velmora::harnix {
class Registry;
}

namespace velmora::game {

// How DOS programs are run: the DOSBox command, the configuration file it is given with -conf,
// and the folder that is DOS drive C:.
struct DosSettings {
    QString command; // the program, or a command line ("flatpak run com.dosbox.DOSBox")
    QString configFile; // "" runs DOSBox with its own default configuration
    QString driveFolder; // "" makes the game folder itself drive C:

    bool operator==(const DosSettings&) const = default;
};

QString defaultDosBoxCommand(); // "dosbox"

// The registry values, beside the game folder's: "DosBox", "DosBoxConf", "DosDrive".
enum class DosSetting { Command, ConfigFile, DriveFolder };
QString dosSettingValueName(DosSetting setting);

// Missing values read as the defaults: an empty command is the default command.
DosSettings readDosSettings(const harnix::Registry& registry);
void writeDosSettings(const harnix::Registry& registry, const DosSettings& settings);

// The folder mounted as drive C: for a game folder.
QString dosDriveFolder(const DosSettings& settings, const QString& gp2Dir);

// Where the user changes them, for messages.
QString dosSettingsPlace(); // "Edit > DOS Settings..."

} // namespace velmora::game
