/*
 * Keeps the DOSBox command, configuration file and drive folder as text values under the game's
 * key in HKEY_CURRENT_USER. One table gives each setting its value name, and reading and writing
 * both look names up there, so the two cannot drift apart. Text is trimmed in both directions, and
 * an empty text stands for a default.
 */
#include "game/dos_settings.h"

#include "game/game_install.h"
#include "harnix/registry.h"

#include <QDir>

#include <array>

namespace velmora::game {

namespace {

struct DosSettingEntry {
    DosSetting id;
    const char16_t* name;
};

// A new DosSetting needs a row here and a larger array size; without a row its value name comes
// out empty.
constexpr std::array<DosSettingEntry, 3> kDosSettings { {
    { DosSetting::Command, u"DosBox" }, // "" = defaultDosBoxCommand()
    { DosSetting::ConfigFile, u"DosBoxConf" }, // "" = none
    { DosSetting::DriveFolder, u"DosDrive" }, // "" = the game folder
} };

QString readText(const harnix::Registry& registry, DosSetting setting)
{
    return registry.GetValue(harnix::HKEY_CURRENT_USER, gameSettingsKey(), dosSettingValueName(setting))
        .toText()
        .trimmed();
}

void writeText(const harnix::Registry& registry, DosSetting setting, const QString& text)
{
    registry.SaveValue(
        harnix::HKEY_CURRENT_USER, harnix::REG_SZ, gameSettingsKey(), dosSettingValueName(setting), text);
}

} // namespace

QString defaultDosBoxCommand()
{
    return QStringLiteral("dosbox");
}

QString dosSettingValueName(DosSetting setting)
{
    for (const DosSettingEntry& entry : kDosSettings) {
        if (entry.id == setting)
            return QString::fromUtf16(entry.name);
    }
    return {};
}

DosSettings readDosSettings(const harnix::Registry& registry)
{
    DosSettings settings;
    settings.command = readText(registry, DosSetting::Command);
    // Tested after trimming, so a stored value of blanks alone also gives the default command.
    if (settings.command.isEmpty())
        settings.command = defaultDosBoxCommand();
    settings.configFile = readText(registry, DosSetting::ConfigFile);
    // Stays empty when unset; dosDriveFolder puts the game folder in its place at each call.
    settings.driveFolder = readText(registry, DosSetting::DriveFolder);
    return settings;
}

void writeDosSettings(const harnix::Registry& registry, const DosSettings& settings)
{
    // Trimmed before the comparison, so " dosbox " also counts as the default and is stored as "".
    const QString command = settings.command.trimmed();
    // The default is stored as "", so a later default of ours reaches users who never chose one.
    writeText(registry, DosSetting::Command, command == defaultDosBoxCommand() ? QString() : command);
    writeText(registry, DosSetting::ConfigFile, settings.configFile.trimmed());
    writeText(registry, DosSetting::DriveFolder, settings.driveFolder.trimmed());
}

QString dosDriveFolder(const DosSettings& settings, const QString& gp2Dir)
{
    const QString folder = settings.driveFolder.isEmpty() ? gp2Dir : settings.driveFolder;
    // Empty only when both folders are; otherwise "/games/gp2/../dos/" becomes "/games/dos".
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString dosSettingsPlace()
{
    return QStringLiteral("Edit > DOS Settings...");
}

} // namespace velmora::game
