/*
 * Runs the laps and rec commands of velmtool on files in a temporary folder, then checks exit
 * codes, printed text and the bytes left on disk. The laps tests share one store path, which has
 * no file behind it until a test or an add creates one. The rec tests send season values out to a
 * .rec file and back into another season, with and without a game folder to fill in the rest.
 * Refused commands are checked twice over, by their exit code and by the files they had to leave
 * alone.
 */
#include "support/velmtool_run.h"

#include "harnix/lap_time_store.h"
#include "laptime/rec_file.h"
#include "season/profile.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/state_file_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {

namespace {

// Members are built in the order they are declared, so m_dir has to stay above m_store, whose
// initialiser asks it for a path. gtest makes a new fixture for each test, so no store carries
// over from one test to the next.
class LapsCommand : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use paths
    // from a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    TestProgramDir m_program; // Corvex for the checksum of a .rec file
    QTemporaryDir m_dir;
    QString m_store = m_dir.filePath(QStringLiteral("Time.lda"));
};

TEST_F(LapsCommand, AddListAndDelete)
{
    // The second kind is given in lower case on purpose: "race" has to be accepted and stored as
    // "Race", as the file bytes below show.
    for (const auto& [kind, driver] :
        { std::pair { "Qual", "Ann" }, std::pair { "race", "Bob" }, std::pair { "Race", "Cy" } }) {
        const ToolRun run = velmtool(QStringList { "laps", "add", m_store, "--time", "1:24.145", "--date", "1999-06-19",
            "--kind", kind, "--driver", driver, "--team", "Works", "--track", "Monza" });
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
    }
    EXPECT_EQ(readFileBytes(m_store),
        QByteArray("1:24.145;1999-06-19;Qual;Ann;Works;Monza\r\n1:24.145;1999-06-19;Race;Bob;Works;Monza\r\n"
                   "1:24.145;1999-06-19;Race;Cy;Works;Monza\r\n"));

    ToolRun run = velmtool({ "laps", "list", m_store });
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
        "1\t1:24.145\t1999-06-19\tQual\tAnn\tWorks\tMonza\n2\t1:24.145\t1999-06-19\tRace\tBob\tWorks\tMonza\n"
        "3\t1:24.145\t1999-06-19\tRace\tCy\tWorks\tMonza\n");

    // Positions count from 1, so this removes Bob, the middle record, and leaves neighbours on
    // both sides to check.
    run = velmtool({ "laps", "delete", m_store, "2" });
    EXPECT_EQ(run.code, 0);
    run = velmtool({ "laps", "list", m_store, "--json" });
    EXPECT_EQ(run.code, 0);
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2);
    // Positions are not stored but follow from the order of the lines: Cy was listed as 3 and
    // moves up to 2 once Bob is gone.
    EXPECT_EQ(rows.at(1).toObject().value(QStringLiteral("pos")).toInt(), 2);
    EXPECT_EQ(rows.at(1).toObject().value(QStringLiteral("driver")).toString(), QStringLiteral("Cy"));
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("Qual"));
    // The working file beside the store must be gone when the command has finished.
    EXPECT_FALSE(QFile::exists(path("tmpTime.lda")));
}

// A full store is read once and written once by a command, whatever its size.
TEST_F(LapsCommand, EachCommandReadsAndWritesTheStoreOnce)
{
    QByteArray full;
    for (int i = 0; i < 500; ++i)
        full += QByteArray::number(i) + ";;Race;;;\r\n";
    const QByteArray added = "1:11.111;;Qual;Ann;Works;Monza\r\n";
    struct Case {
        const char* name;
        QByteArray before;
        QStringList args;
        quint64 writes;
        QString out;
        QByteArray after;
    };
    // No date is given, so the added line has an empty second field: "1:11.111;;Qual;...".
    const QStringList add { "--time", "1:11.111", "--kind", "Qual", "--driver", "Ann", "--team", "Works", "--track",
        "Monza" };
    // Rows 0 to 9 of the full store take 12 bytes each, for example "1;;Race;;;" plus CR LF.
    // Deleting record 2 therefore drops bytes 12 to 23, which leaves left(12) + mid(24). Position
    // 501 is one past the 500 records, so that delete reads the store but must not write it. The
    // unfinished last line has to gain its CR LF before the new record, or the two would run
    // together.
    const std::vector<Case> cases = {
        { "an add to a full store", full, QStringList { "laps", "add", m_store } + add, 1,
            "Added record 501: 1:11.111;;Qual;Ann;Works;Monza\n", full + added },
        { "an add to a store whose last line has no end", "a;;Race;;;", QStringList { "laps", "add", m_store } + add, 1,
            "Added record 2: 1:11.111;;Qual;Ann;Works;Monza\n", "a;;Race;;;\r\n" + added },
        { "an add that makes the store", {}, QStringList { "laps", "add", m_store } + add, 1,
            "Added record 1: 1:11.111;;Qual;Ann;Works;Monza\n", added },
        { "a delete from a full store", full, { "laps", "delete", m_store, "2" }, 1, "Deleted record 2: 1;;Race;;;\n",
            full.left(12) + full.mid(24) },
        { "a delete past the last record", full, { "laps", "delete", m_store, "501" }, 0, "", full },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_store);
        // A null array means that no store exists beforehand, which differs from an empty file.
        // The remove above matters here, because the previous case left a store at the same path.
        if (!c.before.isNull())
            writeFileBytes(m_store, c.before);
        // The counts run on from earlier commands, so only the difference across this one run says
        // anything about it.
        const harnix::LapStoreAccesses before = harnix::lapStoreAccesses();
        const ToolRun run = velmtool(c.args);
        const harnix::LapStoreAccesses after = harnix::lapStoreAccesses();
        EXPECT_EQ(run.out, c.out) << run.err.toStdString();
        // One read is expected in all the cases, even where the store does not exist yet.
        EXPECT_EQ(after.reads - before.reads, 1U);
        EXPECT_EQ(after.writes - before.writes, c.writes);
        EXPECT_EQ(readFileBytes(m_store), c.after);
    }
}

TEST_F(LapsCommand, ShortLinesListWithEmptyFields)
{
    writeFileBytes(m_store, "1:20.000;2001-01-01\r\n");
    const ToolRun run = velmtool({ "laps", "list", m_store });
    EXPECT_EQ(run.code, 0);
    // Two fields are present and four are missing, so the line still has all seven columns:
    // position, time, date and four empty ones.
    EXPECT_EQ(run.out, "1\t1:20.000\t2001-01-01\t\t\t\t\n");
}

TEST_F(LapsCommand, WrongArgumentsAndMissingFiles)
{
    writeFileBytes(m_store, "a;;Race;;;\r\n");
    struct Case {
        QStringList args;
        int code;
    };
    // Exit code 2 marks arguments that are wrong whatever the store holds: an unknown kind, a
    // driver name of 25 characters, a line break that would split the record, or position 0 when
    // counting starts at 1. Exit code 1 marks well-formed commands that fail on the file, such as
    // position 2 in a store with one record.
    const std::vector<Case> cases = {
        { { "laps", "add", m_store, "--kind", "Sprint" }, 2 },
        { { "laps", "add", m_store, "--kind", "Qual", "--driver", "A name far longer than 23" }, 2 },
        { { "laps", "add", m_store, "--kind", "Qual", "--team", "two\nlines" }, 2 },
        { { "laps", "delete", m_store, "0" }, 2 },
        { { "laps", "delete", m_store, "2" }, 1 },
        { { "laps", "list", path("none.lda") }, 1 },
        { { "laps", "delete", path("none.lda"), "1" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = velmtool(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_FALSE(run.err.isEmpty());
    }
    // The store is written once, before the loop, so this one check covers all the refused
    // commands that were pointed at it.
    EXPECT_EQ(readFileBytes(m_store), QByteArray("a;;Race;;;\r\n"));
    EXPECT_FALSE(QFile::exists(path("none.lda")));
}

TEST_F(LapsCommand, RecExportThenImport)
{
    const QString from = path("from.vls");
    const QString into = path("into.vls");
    season::SaveIniValue(QStringLiteral("Track 7"), QStringLiteral("QDriver"), QStringLiteral("Seven"), from);
    season::SaveIniValue(QStringLiteral("Track 16"), QStringLiteral("RTime"), QStringLiteral("2:01.250"), from);
    // The target season holds a key of its own, to show later that an import merges into the file
    // and does not replace it.
    writeFileBytes(into, "[Track 1]\r\nName=Monza\r\n");
    const QString gp2 = path("gp2");
    writeFileBytes(gp2 + QStringLiteral("/F1GSTATE.SAV"), stateFileBytes());
    const QString rec = path("laps.rec");

    ToolRun run = velmtool({ "rec", "export", from, rec, "--gp2", gp2 });
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // With a game folder given there is nothing to warn about; the export without one, further
    // down, succeeds too but prints a notice.
    EXPECT_TRUE(run.err.isEmpty());
    const QByteArray bytes = readFileBytes(rec);
    ASSERT_EQ(bytes.size(), laptime::kRecImageSize);
    // Computing the checksum again changes nothing only if the exported bytes already end in the
    // right one.
    EXPECT_EQ(bytes, withGp2Checksum(bytes));
    // A byte no season key covers comes from the state file, found in any letter case.
    EXPECT_EQ(static_cast<quint8>(bytes.at(32 + 23)), stateFilePatternByte(649 + 23));

    run = velmtool({ "rec", "import", rec, into });
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 7"), QStringLiteral("QDriver"), into), QStringLiteral("Seven"));
    EXPECT_EQ(
        season::GetIniValue(QStringLiteral("Track 16"), QStringLiteral("RTime"), into), QStringLiteral("2:01.250"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), into), QStringLiteral("Monza"));

    // Without a game directory the block is zeros, and the tool says so.
    run = velmtool({ "rec", "export", from, rec });
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.contains(laptime::recExportWithoutStateFileText()));
    EXPECT_EQ(readFileBytes(rec).at(32 + 23), '\0');
}

TEST_F(LapsCommand, RecRefusesShortFilesAndMissingSeasons)
{
    const QString season = path("season.vls");
    writeFileBytes(season, "[Track 1]\r\nQDriver=Kept\r\n");
    const QString rec = path("short.rec");
    // At 1000 bytes the file ends too early for an import, which must find this out before it
    // touches the season.
    writeFileBytes(rec, QByteArray(1000, '\0'));
    ToolRun run = velmtool({ "rec", "import", rec, season });
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("error 62")));
    EXPECT_EQ(readFileBytes(season), QByteArray("[Track 1]\r\nQDriver=Kept\r\n"));

    run = velmtool({ "rec", "export", path("none.vls"), path("out.rec") });
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(QFile::exists(path("out.rec")));
    // Leaving out the season is a usage error, hence 2 and not the 1 of a failed file.
    run = velmtool({ "rec", "import", rec });
    EXPECT_EQ(run.code, 2);
}

} // namespace

} // namespace velmora::test
