// The DOS settings in the registry store.
#include "game/dos_settings.h"

#include "game/game_install.h"
#include "harnix/registry.h"

#include "support/qt_gtest_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(DosSettings, MissingValuesAreTheDefaultsAndWhatIsWrittenIsReadBack)
{
    // A fresh folder, so nothing has been stored yet and each value read first is a default.
    QTemporaryDir dir;
    const harnix::Registry registry(dir.filePath(QStringLiteral("registry.reg")));
    const game::DosSettings fresh = game::readDosSettings(registry);
    EXPECT_EQ(fresh.command, QStringLiteral("dosbox"));
    EXPECT_EQ(fresh.configFile, QString());
    EXPECT_EQ(fresh.driveFolder, QString());

    // The fields in order are command, configFile and driveFolder; the store keeps them as DosBox,
    // DosBoxConf and DosDrive.
    const game::DosSettings chosen { QStringLiteral("/opt/dosbox/bin/dosbox"),
        QStringLiteral("/home/me/.dosbox/gp2.conf"), QStringLiteral("/home/me/dos") };
    writeDosSettings(registry, chosen);
    EXPECT_EQ(game::readDosSettings(registry), chosen);
    // Beside the game directory, under the names the store shows.
    EXPECT_EQ(registry.GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), QStringLiteral("DosBox")).toText(),
        chosen.command);
    EXPECT_EQ(
        registry.GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), QStringLiteral("DosBoxConf")).toText(),
        chosen.configFile);
    EXPECT_EQ(
        registry.GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), QStringLiteral("DosDrive")).toText(),
        chosen.driveFolder);

    // The default command is kept as "", and blanks around the texts do not count.
    game::writeDosSettings(registry, { QStringLiteral(" dosbox "), QStringLiteral("  "), QString() });
    // "dosbox" between blanks counts as the default and is stored as an empty text. Reading turns
    // that into "dosbox" again, so the settings equal those of a store never written.
    EXPECT_EQ(registry.GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), QStringLiteral("DosBox")).toText(),
        QString());
    EXPECT_EQ(game::readDosSettings(registry), fresh);
}

TEST(DosSettings, DriveCIsTheChosenFolderElseTheGameFolder)
{
    struct Case {
        const char* driveFolder;
        const char* gp2Dir;
        const char* expected;
    };
    // A chosen folder wins wherever the game lies, and its trailing slash is dropped:
    // "/home/me/dos/" gives "/home/me/dos". With both texts empty the result is empty too, a state
    // in which the runner refuses to start.
    const Case cases[] = {
        { "", "/games/gp2", "/games/gp2" },
        { "/home/me/dos", "/home/me/dos/GP2", "/home/me/dos" },
        { "/home/me/dos/", "/games/gp2", "/home/me/dos" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driveFolder);
        game::DosSettings settings;
        settings.driveFolder = QLatin1String(c.driveFolder);
        EXPECT_EQ(dosDriveFolder(settings, QLatin1String(c.gp2Dir)), QLatin1String(c.expected));
    }
}

} // namespace

} // namespace velmora::test
