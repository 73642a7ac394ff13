/*
 * Generates the sample game installation in temporary directories and reads it back with the
 * program's own readers, to show that they accept what the generator writes. The returned
 * SampleInstallation gives the paths, and sampleCalendar() many of the expected values, for
 * comparing the exe tables, state file, tracks, jams, pictures and season. Helpers at the top
 * judge a single track file from its raw bytes and are shared by several tests. Later tests cover
 * repeated writing, installations without a season and refusals that must leave the directory
 * untouched. Slots run from 1 to 16, the lists behind them from 0.
 */
#include "sample/sample_installation.h"

#include "corvex/gp2_checksum.h"
#include "corvex/jam_cipher.h"
#include "game/device_region.h"
#include "game/exe_offsets.h"
#include "game/exe_tables.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "harnix/jam_list.h"
#include "harnix/runtime_error.h"
#include "season/adjective_list.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"
#include "setup/setup_to_game_state.h"
#include "setup/track_setup_area.h"
#include "track/menu_picture.h"
#include "track/track_info.h"

#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

sample::SampleInstallationOptions exeOnly(int edition)
{
    sample::SampleInstallationOptions options;
    options.edition = edition;
    options.withStateFile = false;
    return options;
}

// The checksum is the last four bytes, the sum and then the cyclic part as little-endian 16-bit
// values, and covers the bytes before them. A file of 100 bytes is summed over 96 and compared at
// 96 and 98. Fewer than four bytes cannot hold it and would make the length negative.
bool checksumValid(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return false;
    const corvex::Gp2Checksum c = corvex::computeGp2Checksum(
        reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size() - 4));
    return game::readUInt16LE(bytes, bytes.size() - 4) == c.sum
        && game::readUInt16LE(bytes, bytes.size() - 2) == c.cyclic;
}

// The pit-stop record as the CC settings find it: 324 bytes before the last zero pair of the
// window from L - 3016 to L - 17.
qsizetype pitStopOffset(const QByteArray& track)
{
    // The scan runs downwards, so the first pair found is the last one in the window. With a
    // length of 5000 it tries 4982 down to 1984; a pair at 4900 gives 4576. The caller must make
    // sure of at least 3016 bytes, or the index could go below zero.
    const qsizetype length = track.size();
    for (qsizetype p = length - 18; p >= length - 3016; --p) {
        if (track.at(p) == '\0' && track.at(p + 1) == '\0')
            return p - 324;
    }
    return -1;
}

// The sign matters: 0xFFFF has to come out as -1 so that the checks against 0 can fail, which an
// unsigned value would pass.
qint16 int16At(const QByteArray& bytes, qsizetype at)
{
    return static_cast<qint16>(game::readUInt16LE(bytes, at));
}

// Everything the program reads from a track file of the sample.
void expectPlausibleTrack(const QString& path, const QString& gameDir)
{
    // An ASSERT failure below returns from this helper only and the calling test goes on, so the
    // path is attached to the messages to tell the tracks apart.
    SCOPED_TRACE(path.toStdString());
    const QByteArray bytes = readFileBytes(path);
    // pitStopOffset() looks back 3016 bytes from the end and relies on this minimum.
    ASSERT_GE(bytes.size(), 4100);
    EXPECT_TRUE(checksumValid(bytes));

    track::TrackInfo info;
    ASSERT_TRUE(ReadTrackInfo(path, info, builtProgramDir()));
    EXPECT_FALSE(info.Name.isEmpty());
    EXPECT_EQ(info.Author, QStringLiteral("Velmora Sample"));
    const int laps = info.Laps.toInt();
    EXPECT_GE(laps, 3);
    EXPECT_LE(laps, 126);

    // The computer cars' setup behind the pointer at 4116: every field within its control's range.
    const qint64 cc = static_cast<qint32>(game::readUInt32LE(bytes, 4116)) + 4127;
    // The stored pointer is signed and counts from 4127: a value of 1000 puts the setup at 5127,
    // and the 30 bytes from there must end inside the file before they are read.
    ASSERT_LE(cc + 30, bytes.size());
    // Plain char may be signed, in which case a stored 152 would read as -104 and fail the ranges
    // below.
    const auto byteAt = [&bytes, cc](int offset) { return static_cast<quint8>(bytes.at(cc + offset)); };
    for (int wing : { 1, 2 }) {
        EXPECT_GE(byteAt(wing), 152);
        EXPECT_LE(byteAt(wing), 171);
    }
    // Gears are stored with 151 added, and the range moves up by one per gear: the first may hold
    // 16 to 75, bytes 167 to 226, and the sixth 21 to 80, bytes 172 to 231.
    for (int gear = 0; gear < 6; ++gear) {
        EXPECT_GE(byteAt(3 + gear) - 151, 16 + gear);
        EXPECT_LE(byteAt(3 + gear) - 151, 75 + gear);
    }
    EXPECT_TRUE((byteAt(9) >= 52 && byteAt(9) <= 55) || byteAt(9) == 103);
    for (int physics : { 12, 14, 20, 22 })
        EXPECT_LE(byteAt(physics), 100);
    EXPECT_GE(int16At(bytes, cc + 27), 0);
    EXPECT_LE(int16At(bytes, cc + 27), 15000);

    // The pit-stop strategy: the track's laps, shares that add up to 100, laps within 0..126.
    const qsizetype pit = pitStopOffset(bytes);
    // The record has to lie behind the setup, which also rules out the -1 that pitStopOffset()
    // returns when it finds no pair.
    ASSERT_GT(pit, cc + 30);
    EXPECT_EQ(int16At(bytes, pit), laps);
    EXPECT_EQ(int16At(bytes, pit + 6) + int16At(bytes, pit + 22) + int16At(bytes, pit + 38), 100);
    // Two values follow the share at 6, four the share at 22 and six the share at 38; the shares
    // themselves are left out here because their sum was checked above.
    for (int field : { 8, 10, 24, 26, 28, 30, 40, 42, 44, 46, 48, 50 }) {
        EXPECT_GE(int16At(bytes, pit + field), 0);
        EXPECT_LE(int16At(bytes, pit + field), 126);
    }

    // The jam list names files that are there.
    const QStringList jams = harnix::readTrackJamList(path);
    // An empty list would let the loop below pass without checking a file.
    ASSERT_FALSE(jams.isEmpty());
    for (const QString& jam : jams) {
        EXPECT_TRUE(game::isSafeRelativeGameName(jam)) << jam.toStdString();
        EXPECT_TRUE(QFileInfo(game::resolveGamePath(gameDir, jam)).isFile()) << jam.toStdString();
    }
}

// Writes an exe per edition, lets detectEditionOf() recognise it, and reads its tables and
// settings back through the offsets for that edition.
TEST(SampleInstallation, Gp2ExeHasEachEditionsSizeAndItsStockTables)
{
    struct Row {
        int edition;
        qint64 size;
    };
    const Row rows[] = { { 1, 5702937 }, { 2, 5702937 }, { 3, 5705385 }, { 4, 5706553 }, { 5, 5707881 }, { 6, 5707369 },
        { 7, 5707113 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edition);
        QTemporaryDir dir;
        const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), exeOnly(row.edition));
        EXPECT_EQ(QFileInfo(sample.gp2Exe).size(), row.size);
        EXPECT_EQ(game::detectEditionOf(sample.gp2Exe), row.edition);

        QFile exe(sample.gp2Exe);
        ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
        game::ExeTables tables(exe, row.edition);
        const game::TrackTexts texts = tables.ReadTrackTexts();
        // Fatal, because the at() calls below need sixteen entries.
        ASSERT_EQ(texts.names.size(), 16);
        // Literal texts for three entries keep this check independent of sampleCalendar(), which
        // supplies the expected values in the loop below.
        EXPECT_EQ(texts.names.first(), QStringLiteral("Autodromo Jose Carlos Pace"));
        EXPECT_EQ(texts.countries.at(7), QStringLiteral("Great Britain"));
        EXPECT_EQ(texts.adjectives.last(), QStringLiteral("Australian "));
        // texts is indexed from 0 and ReadTrackItem() from 1, so i = 7 is track 8, Great Britain.
        // Numbers come back as text and are compared as such.
        for (int i = 0; i < 16; ++i) {
            const sample::SampleCircuit& c = sample::sampleCalendar()[static_cast<size_t>(i)];
            EXPECT_EQ(texts.names.at(i), QLatin1String(c.name));
            EXPECT_EQ(texts.countries.at(i), QLatin1String(c.country));
            EXPECT_EQ(texts.adjectives.at(i), QLatin1String(c.adjective));
            EXPECT_EQ(tables.ReadTrackItem(i + 1, game::TrackItem::Laps), QString::number(c.laps));
            EXPECT_EQ(tables.ReadTrackItem(i + 1, game::TrackItem::Length), QString::number(c.metres));
            EXPECT_EQ(tables.ReadTrackItem(i + 1, game::TrackItem::Ware), QString::number(c.wear));
        }
        // The block is followed by zeros, not by the next table.
        EXPECT_EQ(
            game::readRegion(exe, game::GP2Info::Text(row.edition) + texts.blockLength, 256), QByteArray(256, '\0'));

        // The stock settings in the game's own encodings.
        EXPECT_EQ(
            game::readRegion(exe, game::GP2Info::Point(row.edition), 7), QByteArray("\x0a\x06\x04\x03\x02\x01\x00", 7));
        EXPECT_EQ(game::readRegion(exe, game::GP2Info::Level(row.edition), 4), QByteArray("1994"));
        // PitSpeed(), NoPitSpeed(), Help() and the marker offset take no edition, so one position
        // serves the seven exes, while Text(), Point() and Level() are looked up per edition.
        EXPECT_EQ(game::readUInt32LE(game::readRegion(exe, game::GP2Info::PitSpeed(), 4), 0), 16592u); // 50 mph
        EXPECT_EQ(game::readRegion(exe, game::GP2Info::NoPitSpeed(), 1), QByteArray(1, char(116)));
        EXPECT_EQ(
            game::readRegion(exe, game::GP2Info::Help(), 5), QByteArray("\x7f\x7e\x7e\x72\x42", 5)); // the default aids
        // Compares two truth values, so edition 1 must carry the marker and the other six must
        // not.
        EXPECT_EQ(game::readRegion(exe, game::kUsEnglishMarkerOffset, 23) == QByteArray(game::kUsEnglishMarker),
            row.edition == 1);
    }
}

TEST(SampleInstallation, StateFileCarriesRecordsDefaultSetupsAndAChecksum)
{
    QTemporaryDir dir;
    const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), sample::SampleInstallationOptions {});
    const QByteArray bytes = readFileBytes(sample.stateFile);
    EXPECT_EQ(bytes.size(), 12900);
    EXPECT_TRUE(checksumValid(bytes));

    QFile state(sample.stateFile);
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(game::ReadQuickRace(state), QStringLiteral("5"));
    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        const sample::SampleCircuit& c = sample::sampleCalendar()[static_cast<size_t>(slot - 1)];
        const game::LapRecordTexts qual
            = ReadLapRecord(state, game::kStateFileLapRecordBase, slot, game::RecordKind::Qual);
        const game::LapRecordTexts race
            = ReadLapRecord(state, game::kStateFileLapRecordBase, slot, game::RecordKind::Race);
        EXPECT_FALSE(qual.driver.isEmpty());
        EXPECT_FALSE(race.team.isEmpty());
        EXPECT_EQ(qual.time, QLatin1String(c.qualifyingRecord));
        EXPECT_EQ(race.time, QLatin1String(c.raceRecord));
        EXPECT_EQ(race.date, QLatin1String(c.raceDate));
        // Both setups of the slot are cut out as 48 bytes and compared as parsed values, so
        // qualifying and race must each start from the default setup.
        for (const game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race })
            EXPECT_EQ(setup::CarSetup::fromBytes(bytes.mid(setup::gameStateSetupOffset(slot, kind), 48)),
                setup::DefaultCarSetup());
    }
    // A fixed date beside the comparisons with the calendar, so that the date's written form is
    // pinned as well.
    EXPECT_EQ(ReadLapRecord(state, game::kStateFileLapRecordBase, 1, game::RecordKind::Race).date,
        QStringLiteral("1994-03-27"));
}

TEST(SampleInstallation, UpperCaseNamesAreFoundByTheResolver)
{
    QTemporaryDir dir;
    sample::SampleInstallationOptions options;
    options.upperCaseNames = true;
    options.sampleTracks = 2;
    const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), options);

    const QDir root(dir.path());
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("GP2.EXE"))).isFile());
    // Holds on a file system that distinguishes case; elsewhere gp2.exe and GP2.EXE are the same
    // file.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("gp2.exe"))));
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("CIRCUITS/F1CT01.DAT"))).isFile());
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("F1GSTATE.SAV"))).isFile());

    const QString gp2 = game::resolveGamePath(dir.path(), QStringLiteral("gp2.exe"));
    EXPECT_EQ(gp2, sample.gp2Exe);
    EXPECT_EQ(game::detectEditionOf(gp2), 2);
    // A leading backslash, backslash separators and mixed case are accepted, and the path is still
    // taken as relative to the game directory.
    EXPECT_EQ(game::resolveGamePath(dir.path(), QStringLiteral("\\Circuits\\f1ct16.dat")), sample.circuits.last());
    EXPECT_EQ(game::resolveGamePath(dir.path(), QStringLiteral("f1gstate.sav")), sample.stateFile);
    // Jam names stay as the tracks write them; the files are found whatever their case.
    for (const QString& track : sample.tracks)
        expectPlausibleTrack(track, dir.path());

    // Written again in lower case, the same files are replaced rather than doubled.
    writeSampleInstallation(dir.path(), sample::SampleInstallationOptions {});
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("gp2.exe"))));
    // Sixteen and not thirty-two: the second write of f1ct01.dat went into the existing
    // F1CT01.DAT.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("CIRCUITS"))).entryList(QDir::Files).size(), 16);
}

TEST(SampleInstallation, TracksCircuitsJamsAndPicturesAreWhatTheProgramReads)
{
    QTemporaryDir dir;
    sample::SampleInstallationOptions options;
    options.sampleTracks = 6;
    options.picturesPerSize = 2;
    const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), options);

    ASSERT_EQ(sample.circuits.size(), 16);
    for (int slot = 1; slot <= 16; ++slot) {
        const QString& circuit = sample.circuits.at(slot - 1);
        EXPECT_EQ(QFileInfo(circuit).fileName(), QStringLiteral("f1ct%1.dat").arg(slot, 2, 10, QLatin1Char('0')));
        expectPlausibleTrack(circuit, dir.path());
        track::TrackInfo info;
        ReadTrackInfo(circuit, info, builtProgramDir());
        EXPECT_EQ(info.Name, QLatin1String(sample::sampleCalendar()[static_cast<size_t>(slot - 1)].name));
        EXPECT_EQ(info.Slot, QString::number(slot));
    }

    ASSERT_EQ(sample.tracks.size(), 6);
    QStringList names;
    for (const QString& track : sample.tracks) {
        expectPlausibleTrack(track, dir.path());
        track::TrackInfo info;
        ReadTrackInfo(track, info, builtProgramDir());
        names << info.Name;
        // Checked in both directions: a track outside tracksWithSetup must not report a setup.
        EXPECT_EQ(setup::HasSetup(track), sample.tracksWithSetup.contains(track)) << track.toStdString();
        // Both a custom jam and one of the game's own.
        const QStringList jams = harnix::readTrackJamList(track);
        EXPECT_TRUE(std::any_of(jams.begin(), jams.end(),
            [](const QString& j) { return j.startsWith(QLatin1String("gamejams\\sample\\")); }));
        EXPECT_TRUE(std::any_of(jams.begin(), jams.end(),
            [](const QString& j) { return !j.startsWith(QLatin1String("gamejams\\sample\\")); }));
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 6);
    // Some tracks must have a setup and some must not, otherwise the HasSetup() comparison above
    // would have tried one answer only.
    ASSERT_FALSE(sample.tracksWithSetup.isEmpty());
    EXPECT_LT(sample.tracksWithSetup.size(), sample.tracks.size());
    for (const QString& track : sample.tracksWithSetup)
        EXPECT_NE(
            setup::readTrackSetup(track, game::RecordKind::Qual), setup::readTrackSetup(track, game::RecordKind::Race));

    // Jam files are enciphered: deciphered, their header gives the texture's size.
    ASSERT_FALSE(sample.jamFiles.isEmpty());
    for (const QString& jam : sample.jamFiles) {
        QByteArray bytes = readFileBytes(jam);
        corvex::applyJamCipher(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()));
        const int width = game::readUInt16LE(bytes, 0);
        const int height = game::readUInt16LE(bytes, 2);
        EXPECT_EQ(height, 32) << jam.toStdString();
        EXPECT_GE(width, 32);
        // Six bytes and then at least one byte per pixel: a 32 by 32 texture needs 1030 bytes or
        // more.
        EXPECT_GE(bytes.size(), 6 + width * height);
    }

    const std::pair<const QStringList*, track::MenuPictureKind> pictures[]
        = { { &sample.largePictures, track::MenuPictureKind::Large },
              { &sample.smallPictures, track::MenuPictureKind::Small } };
    for (const auto& [list, kind] : pictures) {
        ASSERT_EQ(list->size(), 2);
        for (const QString& picture : *list) {
            SCOPED_TRACE(picture.toStdString());
            EXPECT_EQ(track::classifyMenuPicture(track::readPictureFileSize(picture)), kind);
            const QByteArray bytes = readFileBytes(picture);
            EXPECT_EQ(game::readUInt32LE(bytes, 2), static_cast<quint32>(bytes.size())); // the size the header gives
            EXPECT_EQ(
                game::readUInt32LE(bytes, 10) + game::readUInt32LE(bytes, 34), static_cast<quint32>(bytes.size()));
        }
    }
    // A generator that wrote one image under two names would pass the checks above.
    EXPECT_NE(readFileBytes(sample.largePictures.at(0)), readFileBytes(sample.largePictures.at(1)));

    for (const QString& file : sample.files())
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_TRUE(sample::isSampleInstallation(dir.path()));
}

TEST(SampleInstallation, SeasonFillsEverySlotFromTheTracksWritten)
{
    struct Row {
        const char* name;
        int tracks;
        int pictures;
    };
    // With fewer than 16 tracks of its own the season falls back on the circuits.
    const Row rows[] = { { "24 tracks, 3 pictures", 24, 3 }, { "5 tracks", 5, 0 }, { "circuits only", 0, 1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        sample::SampleInstallationOptions options;
        options.sampleTracks = row.tracks;
        options.picturesPerSize = row.pictures;
        const sample::SampleInstallation sample = writeSampleInstallation(dir.path(), options);
        ASSERT_EQ(sample.season, sample::sampleSeasonPath(dir.path()));
        ASSERT_TRUE(season::SeasonDocument::isSeasonDocument(sample.season));
        // files() leaves the season out of the sample's own files; a later write replaces those
        // but keeps the season, as the next test shows.
        EXPECT_FALSE(sample.files().contains(sample.season));

        QStringList largeUsed;
        QStringList smallUsed;
        for (int slot = 1; slot <= 16; ++slot) {
            SCOPED_TRACE(slot);
            const season::SlotData data = season::LoadTrackData(slot, sample.season);
            // With 5 tracks, slot 5 takes tracks.at(4) and slot 6 takes circuits.at(5): a circuit
            // stays in its own slot instead of starting again at the first.
            const QString track = slot <= row.tracks ? sample.tracks.at(slot - 1) : sample.circuits.at(slot - 1);
            EXPECT_EQ(data.path, track);
            // What a drop of the track on the slot would give it.
            track::TrackInfo info;
            ASSERT_TRUE(ReadTrackInfo(track, info, builtProgramDir()));
            EXPECT_EQ(data.name, info.Name);
            EXPECT_EQ(data.country, info.Country);
            EXPECT_EQ(data.laps, info.Laps);
            EXPECT_EQ(data.length, info.LengthMeters);
            EXPECT_EQ(data.ware, info.Tyre);
            EXPECT_EQ(data.rTime, info.LapRecord);
            EXPECT_EQ(data.qTime, info.LapRecordQualify);
            EXPECT_FALSE(data.adjective.isEmpty());
            EXPECT_EQ(data.adjective,
                season::adjectiveForCountry(info.Country, builtProgramDir() + QStringLiteral("/Adjectiv.ini")));
            // A record has a holder and a day; a track without one leaves them empty.
            EXPECT_EQ(data.rDriver.isEmpty(), data.rTime.isEmpty());
            EXPECT_EQ(data.qTeam.isEmpty(), data.qTime.isEmpty());
            // An empty date does not parse, so a slot without a record passes with both sides
            // false, and one with a record needs a real ISO date.
            EXPECT_EQ(QDate::fromString(data.rDate, Qt::ISODate).isValid(), !data.rTime.isEmpty());
            // Qualifying is dated one day before the race: 1994-03-26 goes with 1994-03-27. An
            // empty qualifying date is skipped because it would not parse.
            if (!data.qDate.isEmpty()) {
                EXPECT_EQ(QDate::fromString(data.qDate, Qt::ISODate).addDays(1).toString(Qt::ISODate), data.rDate);
            }

            EXPECT_EQ(data.bPic.isEmpty(), row.pictures == 0);
            EXPECT_EQ(data.sPic.isEmpty(), row.pictures == 0);
            if (row.pictures > 0) {
                EXPECT_EQ(
                    track::classifyMenuPicture(track::readPictureFileSize(data.bPic)), track::MenuPictureKind::Large);
                EXPECT_EQ(
                    track::classifyMenuPicture(track::readPictureFileSize(data.sPic)), track::MenuPictureKind::Small);
                largeUsed << data.bPic;
                smallUsed << data.sPic;
            }
        }
        // Every picture comes round.
        largeUsed.removeDuplicates();
        smallUsed.removeDuplicates();
        // Sixteen slots share the pictures, so with 3 of them the 16 collected paths reduce to 3;
        // with none both lists are empty and 0 matches.
        EXPECT_EQ(largeUsed.size(), row.pictures);
        EXPECT_EQ(smallUsed.size(), row.pictures);

        // The settings of the sample's gp2.exe.
        for (const sample::SampleSetting& setting : sample::sampleSettings())
            EXPECT_EQ(season::GetIniValue(QLatin1String(setting.section), QLatin1String(setting.key), sample.season),
                QLatin1String(setting.value))
                << setting.key;
        EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Quick"), sample.season),
            QString::number(sample::kSampleQuickRace));
    }
}

TEST(SampleInstallation, ASeasonThereIsNeverReplaced)
{
    QTemporaryDir dir;
    sample::SampleInstallationOptions options;
    options.sampleTracks = 16;
    const sample::SampleInstallation first = writeSampleInstallation(dir.path(), options);
    // Acts as a user's edit; the bytes read after it are what the later writes must leave alone.
    ASSERT_TRUE(season::SaveIniValue(
        QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("My Own Ring"), first.season));
    const QByteArray changed = readFileBytes(first.season);

    // Written again over itself, as velmtool demo DIR does: the sample's files anew, the season kept.
    const sample::SampleInstallation again = writeSampleInstallation(dir.path(), options);
    // The path is reported although the existing season was kept, so callers cannot tell from it
    // whether the season is new.
    EXPECT_EQ(again.season, first.season);
    EXPECT_EQ(readFileBytes(first.season), changed);
    EXPECT_EQ(sample::writeSampleSeason(dir.path()), first.season);
    EXPECT_EQ(readFileBytes(first.season), changed);

    // Only a missing one is written.
    QFile::remove(first.season);
    EXPECT_EQ(sample::writeSampleSeason(dir.path()), first.season);
    // The generated name is back, which shows that the file was written afresh and the edit went
    // with the old one.
    EXPECT_EQ(season::LoadTrackData(1, first.season).name, QStringLiteral("Northfield Ring"));
}

TEST(SampleInstallation, NoSeasonWhereNoneIsWantedOrOneCannotHoldThePaths)
{
    struct Row {
        const char* name;
        QString folder; // below a temporary folder
        bool withSeason;
    };
    const Row rows[] = {
        { "not asked for", QStringLiteral("sample"), false },
        // The season could not store the tracks' paths: none is better than one that names wrong files.
        { "a name outside Windows-1252", QStringLiteral("Sample \u8d5b\u9053"), true },
        { "paths longer than a value reads back", QString(240, QLatin1Char('x')), true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir temp;
        const QString dir = temp.filePath(row.folder);
        sample::SampleInstallationOptions options;
        options.withSeason = row.withSeason;
        options.sampleTracks = 2;
        const sample::SampleInstallation sample = writeSampleInstallation(dir, options);
        EXPECT_TRUE(sample::isSampleInstallation(dir));
        // An empty path reports that there is no season; the folder still counts as a sample
        // installation, as the check before it shows.
        EXPECT_EQ(sample.season, QString());
        EXPECT_FALSE(QFileInfo::exists(sample::sampleSeasonPath(dir)));
        // Asking for the season separately writes it when it was merely not wanted before, but the
        // two unsuitable folders still get an empty result.
        EXPECT_EQ(sample::writeSampleSeason(dir), row.withSeason ? QString() : sample::sampleSeasonPath(dir));
    }
}

TEST(SampleInstallation, RefusesBeforeWritingAnything)
{
    // A read-only state file, and a folder where a circuit file would go.
    struct Row {
        const char* name;
        void (*prepare)(const QString& dir);
        int error;
    };
    const Row rows[] = {
        { "read-only state file",
            [](const QString& dir) {
                const QString state = dir + QStringLiteral("/f1gstate.sav");
                writeFileBytes(state, "old");
                QFile::setPermissions(state, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
            },
            70 },
        { "folder in the way", [](const QString& dir) { QDir(dir).mkpath(QStringLiteral("Circuits/f1ct09.dat")); },
            75 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        row.prepare(dir.path());
        // Compared by name at the top level: the folder made by the second row was there before
        // and must remain the sole entry.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        try {
            writeSampleInstallation(dir.path(), sample::SampleInstallationOptions {});
            // Reached when nothing was thrown; without it a generator that accepts the obstacle
            // would skip the error check unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const harnix::RuntimeError& e) {
            EXPECT_EQ(e.number(), row.error);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_FALSE(sample::isSampleInstallation(dir.path()));
        // The state file exists in this row alone; its old content shows that it was not truncated
        // before the refusal.
        if (row.error == 70) {
            EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("f1gstate.sav"))), QByteArray("old"));
        }
    }

    QTemporaryDir dir;
    // The neighbours of the valid range 1 to 7. Both use one directory, so its being empty at the
    // end covers both refusals.
    for (int edition : { 0, 8 }) {
        sample::SampleInstallationOptions options;
        options.edition = edition;
        EXPECT_THROW(writeSampleInstallation(dir.path(), options), harnix::RuntimeError);
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace

} // namespace velmora::test
