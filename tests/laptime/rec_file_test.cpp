/*
 * Exercises the export of a season's lap records to a rec file and the import back into a season.
 * An export writes a header and a block taken from the game's state file, or zeros, puts the
 * season's own records over that block and ends with a checksum; an import turns the sixteen slots
 * back into ini keys. The fixture gives each test a fresh directory with a game folder, and the
 * tests compare bytes or keys afterwards. Failures are expected as numbered errors that leave
 * existing files as they were.
 */
#include "laptime/rec_file.h"

#include "season/profile.h"
#include "season/season_file.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_messages.h"
#include "support/state_file_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {

namespace {

// recordValue() reads these names by their parts: the first letter picks the Q or R variant, the
// ending picks the kind of value. A key with any other ending would be given a date.
const char* const kKeys[] = { "QDriver", "QTeam", "QTime", "QDate", "RDriver", "RTeam", "RTime", "RDate" };

// A value for every lap record key of every slot, each one different; names run to the field widths.
QString recordValue(int slot, const char* key)
{
    const QString k = QLatin1String(key);
    const bool race = k.startsWith(QLatin1Char('R'));
    if (k.endsWith(QLatin1String("Driver")))
        return QStringLiteral("%1 Driver of slot %2").arg(race ? "R" : "Q").arg(slot, 2, 10, QLatin1Char('0')).left(23);
    if (k.endsWith(QLatin1String("Team")))
        return QStringLiteral("%1Team%2").arg(race ? "R" : "Q").arg(slot);
    // Slot 1 gives 1:11.107 and slot 16 gives 1:26.212 for qualifying, so seconds and milliseconds
    // keep two and three digits without padding.
    if (k.endsWith(QLatin1String("Time")))
        return QStringLiteral("%1:%2.%3").arg(race ? 2 : 1).arg(10 + slot).arg(100 + slot * 7);
    // The month wraps while the day goes on: slot 1 gives 02-11 and slot 13 gives 02-23. Days run
    // from 11 to 26, so the date is valid in any month.
    return QStringLiteral("19%1-%2-%3")
        .arg(race ? 98 : 99)
        .arg(slot % 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(slot + 10, 2, 10, QLatin1Char('0'));
}

class RecFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_gp2);
    }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    void fillSeason(const QString& season) const
    {
        for (int slot = 1; slot <= 16; ++slot)
            for (const char* key : kKeys)
                season::SaveIniValue(season::slotSection(slot), QLatin1String(key), recordValue(slot, key), season);
    }
    void putStateFile(qsizetype size) const
    {
        writeFileBytes(m_gp2 + QStringLiteral("/f1gstate.sav"), stateFileBytes(size));
    }
    laptime::RecExportResult exportTo(const QString& season, const QString& rec)
    {
        return laptime::exportRecFile(season, m_gp2, rec, m_messages);
    }

    TestProgramDir m_program; // Corvex renews the checksum
    QTemporaryDir m_dir;
    // Built from m_dir, so it must stay declared after it; members are initialised in declaration
    // order.
    QString m_gp2 = m_dir.filePath(QStringLiteral("gp2"));
    RecordingMessages m_messages;
};

TEST_F(RecFile, ExportThenImportIntoAnotherSeasonCarriesEverySlotsRecords)
{
    const QString from = path("from.vls");
    const QString into = path("into.vls");
    const QString rec = path("laps.rec");
    fillSeason(from);
    // A key that isn't a lap record, to show that the import leaves it in place.
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("Monza"), into);
    putStateFile(kStateFileFixtureSize);

    EXPECT_TRUE(exportTo(from, rec).stateBlockCopied);
    laptime::importRecFile(rec, into);

    for (int slot = 1; slot <= 16; ++slot) {
        for (const char* key : kKeys) {
            SCOPED_TRACE(season::slotSection(slot).toStdString() + " " + key);
            EXPECT_EQ(season::GetIniValue(season::slotSection(slot), QLatin1String(key), into), recordValue(slot, key));
        }
    }
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), into), QStringLiteral("Monza"));
    // New keys go in slot by slot, dates first.
    const QByteArray written = readFileBytes(into);
    EXPECT_TRUE(written.contains("[Track 1]\r\nName=Monza\r\nQDate=1999-02-11\r\nRDate=1998-02-11\r\nQDriver="));
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

TEST_F(RecFile, ImageIsHeaderStateBlockAndSeasonRecordsWithAChecksum)
{
    const QString season = path("season.vls");
    season::SaveIniValue(QStringLiteral("Track 2"), QStringLiteral("RDriver"), QStringLiteral("Ann"), season);
    season::SaveIniValue(QStringLiteral("Track 2"), QStringLiteral("RTime"), QStringLiteral("1:23.456"), season);
    putStateFile(kStateFileFixtureSize);
    const QString rec = path("laps.rec");
    exportTo(season, rec);

    const QByteArray bytes = readFileBytes(rec);
    ASSERT_EQ(bytes.size(), laptime::kRecImageSize);
    EXPECT_EQ(bytes.left(laptime::kRecHeaderSize), QByteArray("\xBE\xA1\x3D\x85\x01", 5) + QByteArray(27, '\0'));

    // Starts from the written bytes, whose header is checked above, and replaces everything after
    // it with the state file's pattern. Image byte 32 thus corresponds to the state file byte at
    // kStateFileLapRecordBase.
    QByteArray expected = bytes;
    for (qsizetype i = laptime::kRecHeaderSize; i < bytes.size(); ++i)
        expected[i]
            = static_cast<char>(stateFilePatternByte(i - laptime::kRecHeaderSize + game::kStateFileLapRecordBase));
    // Slot 2's race record: the driver padded with zeros, the time in milliseconds; the rest is the game's.
    const qsizetype race2 = 32 + 88 + 44;
    // race2 is 164: 32 header bytes, 88 for slot 1 and 44 for slot 2's qualifying record. Team and
    // date have no key in this season, so their bytes keep the state file's pattern.
    expected.replace(race2, 23, QByteArray("Ann") + QByteArray(20, '\0'));
    // 1:23.456 is 60000 + 23456 = 83456 ms, hex 14600, stored lowest byte first. The explicit
    // length is needed because the bytes contain zeros.
    expected.replace(race2 + 38, 4, QByteArray("\x00\x46\x01\x00", 4)); // 83456
    expected = withGp2Checksum(expected);
    EXPECT_EQ(bytes, expected);
}

TEST_F(RecFile, WithoutAWholeStateFileTheBlockIsZerosAndNoStateFileIsMade)
{
    struct Case {
        const char* name;
        qsizetype stateSize; // -1: none
        bool copied;
    };
    // The state file has to reach the end of the block: one byte less and nothing of it is used.
    const std::vector<Case> cases = {
        { "missing", -1, false },
        { "one byte short", laptime::kStateFileRecBlockEnd - 1, false },
        { "just long enough", laptime::kStateFileRecBlockEnd, true },
    };
    const QString season = path("season.vls");
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("QTeam"), QStringLiteral("Works"), season);
    const QString state = m_gp2 + QStringLiteral("/f1gstate.sav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(state);
        if (c.stateSize >= 0)
            putStateFile(c.stateSize);
        const QByteArray stateBefore = c.stateSize >= 0 ? readFileBytes(state) : QByteArray();
        const QString rec = path("laps.rec");
        // The previous round's file has to go, or an export that wrote nothing could pass on old
        // bytes.
        QFile::remove(rec);

        EXPECT_EQ(exportTo(season, rec).stateBlockCopied, c.copied);
        const QByteArray bytes = readFileBytes(rec);
        ASSERT_EQ(bytes.size(), laptime::kRecImageSize);
        EXPECT_EQ(bytes.mid(32 + 24, 12), QByteArray("Works") + QByteArray(7, '\0'));
        // Leaves out the header, slot 1's qualifying record with the team written into it, and the
        // four checksum bytes at the end.
        const QByteArray rest = bytes.mid(32 + 44, laptime::kRecImageSize - 32 - 44 - 4);
        if (c.copied) {
            // Image byte 32 + 44 = 76 comes from state file byte 649 + 44 = 693.
            EXPECT_EQ(static_cast<quint8>(rest.at(0)), stateFilePatternByte(649 + 44));
        } else {
            EXPECT_EQ(rest, QByteArray(rest.size(), '\0'));
        }
        EXPECT_EQ(QFile::exists(state), c.stateSize >= 0);
        if (c.stateSize >= 0) {
            EXPECT_EQ(readFileBytes(state), stateBefore);
        }
    }
    // No game directory at all is the same as a missing state file.
    EXPECT_FALSE(laptime::exportRecFile(season, QString(), path("none.rec"), m_messages).stateBlockCopied);
}

TEST_F(RecFile, ALongerFileKeepsItsTailAndCarriesTheChecksumAtItsEnd)
{
    const QString rec = path("laps.rec");
    writeFileBytes(rec, QByteArray(4000, '\xAB'));
    const QString season = path("season.vls");
    season::SaveIniValue(QStringLiteral("Track 16"), QStringLiteral("RDriver"), QStringLiteral("Last"), season);
    exportTo(season, rec);

    const QByteArray bytes = readFileBytes(rec);
    ASSERT_EQ(bytes.size(), 4000);
    // Slot 16's race record starts at 32 + 15 * 88 + 44 = 1396.
    EXPECT_EQ(bytes.mid(1396, 4), QByteArray("Last"));
    EXPECT_EQ(bytes.mid(laptime::kRecImageSize, 4000 - laptime::kRecImageSize - 4),
        QByteArray(4000 - laptime::kRecImageSize - 4, '\xAB'));
    EXPECT_EQ(bytes, withGp2Checksum(bytes));
}

TEST_F(RecFile, ABadSeasonTextWritesNoFile)
{
    const QString season = path("season.vls");
    season::SaveIniValue(QStringLiteral("Track 9"), QStringLiteral("QDate"), QStringLiteral("1999-13-45"), season);
    const QString rec = path("laps.rec");
    EXPECT_EQ(errorOf([&] { exportTo(season, rec); }), 13);
    EXPECT_FALSE(QFile::exists(rec));

    // An existing target must survive too, so a bad text has to be found before the target is
    // changed.
    writeFileBytes(rec, "old");
    EXPECT_EQ(errorOf([&] { exportTo(season, rec); }), 13);
    EXPECT_EQ(readFileBytes(rec), QByteArray("old"));
}

TEST_F(RecFile, TheGameStateFileIsNeverTheTarget)
{
    putStateFile(kStateFileFixtureSize);
    const QString state = m_gp2 + QStringLiteral("/f1gstate.sav");
    const QByteArray before = readFileBytes(state);
    const QString season = path("season.vls");
    fillSeason(season);
    // The target here is the very file the export reads its block from.
    EXPECT_EQ(errorOf([&] { exportTo(season, state); }), 75);
    EXPECT_EQ(readFileBytes(state), before);
}

TEST_F(RecFile, AFileTooShortForSixteenSlotsLeavesTheSeasonAlone)
{
    const QString season = path("season.vls");
    fillSeason(season);
    const QByteArray before = readFileBytes(season);
    const QString rec = path("short.rec");
    // Sixteen slots of 88 bytes after the 32 byte header need 1440 bytes: an empty file, the
    // header alone and one byte short must all fail before the season is written.
    for (const qsizetype size : { qsizetype(0), qsizetype(32), qsizetype(1439) }) {
        SCOPED_TRACE(size);
        writeFileBytes(rec, QByteArray(size, '\x01'));
        EXPECT_EQ(errorOf([&] { laptime::importRecFile(rec, season); }), 62);
        EXPECT_EQ(readFileBytes(season), before);
    }
    EXPECT_EQ(errorOf([&] { laptime::importRecFile(path("missing.rec"), season); }), 53);
    EXPECT_EQ(readFileBytes(season), before);

    // The header is not checked, and the records end at byte 1440.
    writeFileBytes(rec, QByteArray(1440, '\0'));
    // Zeros still count as values: they replace the filled records with a time of 0:00.000, the
    // date 1978-01-01 and an empty driver.
    laptime::importRecFile(rec, season);
    EXPECT_EQ(
        season::GetIniValue(QStringLiteral("Track 16"), QStringLiteral("RTime"), season), QStringLiteral("0:00.000"));
    EXPECT_EQ(
        season::GetIniValue(QStringLiteral("Track 16"), QStringLiteral("RDate"), season), QStringLiteral("1978-01-01"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("QDriver"), season), QString());
}

} // namespace

} // namespace velmora::test
