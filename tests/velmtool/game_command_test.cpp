#include "support/velmtool_run.h"

#include "game/game_install.h"
#include "harnix/registry.h"
#include "sample/sample_installation.h"

#include "support/file_fixtures.h"
#include "support/gp2_exe_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The registry store of one test, named by VELMORA_REGISTRY while it lives.
class ScopedRegistry {
public:
    // The old value is taken in the initialiser list, before the body overwrites the variable.
    // m_had is kept beside it because qgetenv returns an empty array both for an unset variable
    // and for one set to nothing.
    ScopedRegistry()
        : m_had(qEnvironmentVariableIsSet("VELMORA_REGISTRY"))
        , m_old(qgetenv("VELMORA_REGISTRY"))
    {
        // The environment holds bytes, so the path goes through encodeName, the encoding Qt uses
        // for file names.
        qputenv("VELMORA_REGISTRY", QFile::encodeName(m_dir.filePath(QStringLiteral("registry.reg"))));
    }
    // The body runs before the members are destroyed, so the variable stops naming the store
    // before m_dir deletes the folder that holds it.
    ~ScopedRegistry()
    {
        // A variable that was unset before must be unset again; putting back the empty m_old would
        // leave it defined.
        if (m_had)
            qputenv("VELMORA_REGISTRY", m_old);
        else
            qunsetenv("VELMORA_REGISTRY");
    }
    // A copy would restore the environment a second time, possibly while another instance still
    // relies on it.
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

    QString get(const QString& name) const
    {
        return harnix::Registry().GetValue(harnix::HKEY_CURRENT_USER, game::gameSettingsKey(), name).toText();
    }
    void set(const QString& name, const QString& text) const
    {
        harnix::Registry().SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(), name, text);
    }

private:
    // Gives each instance a new folder, so no setting carries over from one test or loop turn to
    // the next.
    QTemporaryDir m_dir;
    bool m_had;
    QByteArray m_old;
};

// Lists the top level of a folder as name:size, sorted by name so that two calls can be compared
// directly. A gp2.exe holding "the real game" gives "gp2.exe:13". A change that keeps the length
// does not show here, so the caller compares the bytes as well.
QStringList entriesOf(const QString& dir)
{
    QStringList out;
    QDir root(dir);
    for (const QFileInfo& info : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
        out << info.fileName() + QLatin1Char(':') + QString::number(info.size());
    return out;
}

TEST(GameCommand, EditionPrintsNumberAndLabel)
{
    const std::pair<int, const char*> rows[] = { { 1, "1 American\n" }, { 2, "2 UK English\n" }, { 7, "7 German\n" } };
    for (const auto& [edition, expected] : rows) {
        SCOPED_TRACE(edition);
        QTemporaryDir dir;
        sample::SampleInstallationOptions options;
        options.edition = edition;
        options.withStateFile = false;
        writeSampleInstallation(dir.path(), options);
        const ToolRun run = velmtool({ QStringLiteral("game"), QStringLiteral("edition"), dir.path() });
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, QLatin1String(expected));
    }
}

TEST(GameCommand, UnknownOrMissingGp2ExeFailsWithAMessage)
{
    QTemporaryDir dir;
    // The file exists but its size of 5702936 matches no known edition, which must give another
    // message than a missing file does.
    writeSizedFile(dir.filePath(QStringLiteral("gp2.exe")), 5702936); // one byte short of the English editions
    for (const char* command : { "edition", "show" }) {
        SCOPED_TRACE(command);
        const ToolRun run = velmtool({ QStringLiteral("game"), QLatin1String(command), dir.path() });
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QStringLiteral("Velmora was not able to check your Gp2 Version.")))
            << run.err.toStdString();
        // The message has to tell the size that was found, not just that the check failed.
        EXPECT_TRUE(run.err.contains(QStringLiteral("5702936 bytes")));
    }
    // With no gp2.exe at all the error is the plain "File not found" with the full path, although
    // only the folder was passed.
    QTemporaryDir empty;
    const ToolRun missing = velmtool({ QStringLiteral("game"), QStringLiteral("edition"), empty.path() });
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("File not found: ") + empty.filePath(QStringLiteral("gp2.exe"))))
        << missing.err.toStdString();
}

TEST(GameCommand, ShowJsonHoldsTheSeasonKeysOfTheInstallation)
{
    for (const bool withState : { true, false }) {
        SCOPED_TRACE(withState ? "with f1gstate.sav" : "without f1gstate.sav");
        QTemporaryDir dir;
        sample::SampleInstallationOptions options;
        options.withStateFile = withState;
        options.upperCaseNames = true; // every file through the resolver
        writeSampleInstallation(dir.path(), options);
        const ToolRun run
            = velmtool({ QStringLiteral("game"), QStringLiteral("show"), dir.path(), QStringLiteral("--json") });
        ASSERT_EQ(run.code, 0) << run.err.toStdString();

        const QJsonObject game = QJsonDocument::fromJson(run.out.toUtf8()).object();
        ASSERT_EQ(game.size(), 18);
        // Sections come in the season's order.
        EXPECT_LT(run.out.indexOf(QStringLiteral("\"Track 9\"")), run.out.indexOf(QStringLiteral("\"Track 10\"")));
        EXPECT_LT(run.out.indexOf(QStringLiteral("\"Track 16\"")), run.out.indexOf(QStringLiteral("\"Misc\"")));
        EXPECT_LT(run.out.indexOf(QStringLiteral("\"Misc\"")), run.out.indexOf(QStringLiteral("\"Player\"")));

        QStringList trackKeys { "Adjective", "Country", "Laps", "Length", "Name", "Ware" };
        if (withState)
            trackKeys << QStringList { "QDate", "QDriver", "QTeam", "QTime", "RDate", "RDriver", "RTeam", "RTime" };
        trackKeys.sort();
        for (int slot = 1; slot <= 16; ++slot) {
            const QJsonObject track = game.value(QStringLiteral("Track %1").arg(slot)).toObject();
            const sample::SampleCircuit& c = sample::sampleCalendar()[static_cast<size_t>(slot - 1)];
            EXPECT_EQ(track.keys(), trackKeys);
            EXPECT_EQ(track.value(QStringLiteral("Name")).toString(), QLatin1String(c.name));
            EXPECT_EQ(track.value(QStringLiteral("Country")).toString(), QLatin1String(c.country));
            EXPECT_EQ(track.value(QStringLiteral("Adjective")).toString(), QLatin1String(c.adjective));
            EXPECT_EQ(track.value(QStringLiteral("Laps")).toString(), QString::number(c.laps));
            EXPECT_EQ(track.value(QStringLiteral("Length")).toString(), QString::number(c.metres));
            EXPECT_EQ(track.value(QStringLiteral("Ware")).toString(), QString::number(c.wear));
            if (withState) {
                EXPECT_EQ(track.value(QStringLiteral("QTime")).toString(), QLatin1String(c.qualifyingRecord));
                EXPECT_EQ(track.value(QStringLiteral("RDate")).toString(), QLatin1String(c.raceDate));
                EXPECT_FALSE(track.value(QStringLiteral("RDriver")).toString().isEmpty());
            }
        }
        EXPECT_EQ(game.value(QStringLiteral("Track 8")).toObject().value(QStringLiteral("Name")).toString(),
            QStringLiteral("Silverstone Circuit"));

        QJsonObject expectedMisc;
        QJsonObject expectedPlayer;
        for (const sample::SampleSetting& s : sample::sampleSettings())
            (QLatin1String(s.section) == QLatin1String("Misc") ? expectedMisc : expectedPlayer)
                .insert(QLatin1String(s.key), QLatin1String(s.value));
        if (withState)
            expectedMisc.insert(QStringLiteral("Quick"), QStringLiteral("5"));
        EXPECT_EQ(game.value(QStringLiteral("Misc")).toObject(), expectedMisc);
        EXPECT_EQ(game.value(QStringLiteral("Player")).toObject(), expectedPlayer);
        EXPECT_EQ(expectedPlayer.value(QStringLiteral("Speed")).toString(), QStringLiteral("50"));
        EXPECT_EQ(expectedMisc.value(QStringLiteral("Point")).toString(),
            QStringLiteral("100604030201") + QString(40, QLatin1Char('0')));
    }
}

TEST(GameCommand, ShowListsTheSameValuesAsIniSections)
{
    QTemporaryDir dir;
    writeSampleInstallation(dir.path(), sample::SampleInstallationOptions {});
    const ToolRun run = velmtool({ QStringLiteral("game"), QStringLiteral("show"), dir.path() });
    ASSERT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("\n[Track 1]\nName=Autodromo Jose Carlos Pace\nCountry=Brazil\nAdjective=Brazilian \n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\n[Misc]\nPoint=")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Quick=5\n\n[Player]\n")));
}

TEST(GameCommand, ShowOfADamagedStateFilePrintsOnlyTheError)
{
    QTemporaryDir dir;
    const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), sample::SampleInstallationOptions {});
    QFile state(sample.stateFile);
    ASSERT_TRUE(state.resize(1200)); // ends inside the lap records of slot 7
    const ToolRun run
        = velmtool({ QStringLiteral("game"), QStringLiteral("show"), dir.path(), QStringLiteral("--json") });
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("f1gstate.sav: Input past end of file (error 62)")))
        << run.err.toStdString();
}

// Covers the default sample and one with options. The result is checked through game edition as
// well as by looking at the folders, so the sample must also be readable by the tool itself.
TEST(GameCommand, DemoWritesASampleForNewcomers)
{
    QTemporaryDir home;
    // The folder does not exist yet and has a blank in its name; demo has to create it.
    const QString dir = home.filePath(QStringLiteral("Sample GP2"));
    const ToolRun run = velmtool({ QStringLiteral("demo"), dir });
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(dir));
    EXPECT_EQ(
        velmtool({ QStringLiteral("game"), QStringLiteral("edition"), dir }).out, QStringLiteral("2 UK English\n"));
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/f1gstate.sav")).isFile());
    EXPECT_EQ(QDir(dir + QStringLiteral("/Circuits")).entryList({ QStringLiteral("*.dat") }).size(), 16);
    EXPECT_GE(QDir(dir + QStringLiteral("/tracks")).entryList({ QStringLiteral("*.dat") }).size(), 20);
    EXPECT_FALSE(QDir(dir + QStringLiteral("/tracks")).entryList({ QStringLiteral("menu_large_*.bmp") }).isEmpty());
    EXPECT_FALSE(QDir(dir + QStringLiteral("/tracks")).entryList({ QStringLiteral("menu_small_*.bmp") }).isEmpty());
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/gamejams/sample/001_wall.jam")).isFile());

    // Edition and letter case are changed together: the file must be named GP2.EXE on disk, and
    // game edition must still find it.
    const ToolRun german = velmtool({ QStringLiteral("demo"), home.filePath(QStringLiteral("de")),
        QStringLiteral("--edition"), QStringLiteral("7"), QStringLiteral("--upper-case") });
    ASSERT_EQ(german.code, 0);
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("de/GP2.EXE"))).isFile());
    EXPECT_EQ(velmtool({ QStringLiteral("game"), QStringLiteral("edition"), home.filePath(QStringLiteral("de")) }).out,
        QStringLiteral("7 German\n"));
    // An edition that does not exist is refused as a bad argument with code 2, unlike the failures
    // while working, which end with 1.
    EXPECT_EQ(velmtool({ QStringLiteral("demo"), dir, QStringLiteral("--edition"), QStringLiteral("9") }).code, 2);
}

TEST(GameCommand, DemoNeverWritesOverOtherFilesOrAReadOnlyOne)
{
    // A folder of someone's own: perhaps the real game.
    QTemporaryDir game;
    writeFileBytes(game.filePath(QStringLiteral("gp2.exe")), "the real game");
    // Taken before the run, so that an added, removed or resized entry shows up afterwards.
    const QStringList before = entriesOf(game.path());
    const ToolRun foreign = velmtool({ QStringLiteral("demo"), game.path() });
    EXPECT_EQ(foreign.code, 1);
    EXPECT_TRUE(foreign.err.contains(QStringLiteral("not empty"))) << foreign.err.toStdString();
    EXPECT_EQ(entriesOf(game.path()), before);
    EXPECT_EQ(readFileBytes(game.filePath(QStringLiteral("gp2.exe"))), QByteArray("the real game"));

    // An earlier sample is written again, unless one of its files is read-only.
    QTemporaryDir dir;
    ASSERT_EQ(velmtool({ QStringLiteral("demo"), dir.path() }).code, 0);
    const QString track = dir.filePath(QStringLiteral("tracks/sample01.dat"));
    // A marker: as long as it is there, demo has not written this track again.
    writeFileBytes(track, "changed");
    const QString state = dir.filePath(QStringLiteral("f1gstate.sav"));
    // Takes away write permission from one file of the sample, which must be enough to stop the
    // whole run.
    ASSERT_TRUE(QFile::setPermissions(state, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const ToolRun readOnly = velmtool({ QStringLiteral("demo"), dir.path() });
    EXPECT_EQ(readOnly.code, 1);
    EXPECT_TRUE(readOnly.err.contains(QStringLiteral("f1gstate.sav is read-only"))) << readOnly.err.toStdString();
    EXPECT_TRUE(readOnly.out.isEmpty());
    EXPECT_EQ(readFileBytes(track), QByteArray("changed")); // nothing written

    // Once the file can be written again the same command succeeds and replaces the marker, so the
    // refusal came from the permission alone.
    ASSERT_TRUE(QFile::setPermissions(state, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(velmtool({ QStringLiteral("demo"), dir.path() }).code, 0);
    EXPECT_NE(readFileBytes(track), QByteArray("changed"));
}

TEST(GameCommand, IfUnconfiguredWritesAndConfiguresOnlyWithoutAGameDirectory)
{
    const QString demo = QStringLiteral("demo");
    const QString ifUnconfigured = QStringLiteral("--if-unconfigured");
    {
        SCOPED_TRACE("a configured game directory is left alone");
        ScopedRegistry registry;
        QTemporaryDir game;
        writeFileBytes(game.filePath(QStringLiteral("GP2.EXE")), "game");
        registry.set(QStringLiteral("Gp2Path"), game.path());
        QTemporaryDir home;
        const QString dir = home.filePath(QStringLiteral("sample"));
        const ToolRun run = velmtool({ demo, ifUnconfigured, dir });
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir));
        EXPECT_EQ(registry.get(QStringLiteral("Gp2Path")), game.path());
        EXPECT_TRUE(registry.get(QStringLiteral("TrackPath")).isEmpty());
    }
    {
        SCOPED_TRACE("no game directory, or one without gp2.exe");
        for (const bool stale : { false, true }) {
            ScopedRegistry registry;
            QTemporaryDir home;
            if (stale)
                registry.set(QStringLiteral("Gp2Path"), home.filePath(QStringLiteral("gone")));
            const QString dir = home.filePath(QStringLiteral("Sample GP2"));
            const ToolRun run = velmtool({ demo, ifUnconfigured, dir });
            ASSERT_EQ(run.code, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("sample GP2 installation was written to ") + dir));
            EXPECT_EQ(registry.get(QStringLiteral("Gp2Path")), dir);
            EXPECT_EQ(registry.get(QStringLiteral("TrackPath")), dir + QStringLiteral("/tracks/"));
            EXPECT_TRUE(sample::isSampleInstallation(dir));

            // The next run finds it configured and does nothing.
            const QString track = dir + QStringLiteral("/tracks/sample01.dat");
            writeFileBytes(track, "played with");
            EXPECT_TRUE(velmtool({ demo, ifUnconfigured, dir }).out.isEmpty());
            EXPECT_EQ(readFileBytes(track), QByteArray("played with"));
        }
    }
    {
        SCOPED_TRACE("an earlier sample is taken as it is, a stored track path is kept");
        ScopedRegistry registry;
        QTemporaryDir home;
        const QString dir = home.filePath(QStringLiteral("sample"));
        writeSampleInstallation(dir, sample::SampleInstallationOptions {});
        const QString circuit = dir + QStringLiteral("/Circuits/f1ct01.dat");
        writeFileBytes(circuit, "kept");
        registry.set(QStringLiteral("TrackPath"), QStringLiteral("/my/tracks/"));
        const ToolRun run = velmtool({ demo, ifUnconfigured, dir });
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.out.contains(QStringLiteral("uses the sample GP2 installation in ") + dir))
            << run.out.toStdString();
        EXPECT_EQ(readFileBytes(circuit), QByteArray("kept"));
        EXPECT_EQ(registry.get(QStringLiteral("Gp2Path")), dir);
        EXPECT_EQ(registry.get(QStringLiteral("TrackPath")), QStringLiteral("/my/tracks/"));
    }
}

} // namespace

} // namespace velmora::test
