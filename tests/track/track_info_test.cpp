/*
 * Writes small binary track files into a temporary folder and checks how their #GP2INFO text block
 * is found, parsed, composed and saved. Reading looks for the marker and its |Key| names in the
 * first 4000 bytes. A file without the marker can still count as a track by its exact stock
 * length, which selects a record of Org.lda, or by a jam tail. Saving overwrites the first 3800
 * bytes, so the tests compare the file before and after and read it back. The fixture holds both
 * the program folder with Org.lda and the folder for the track files, and some tests replace
 * Org.lda before they read.
 */
#include "track/track_info.h"

#include "harnix/runtime_error.h"
#include "support/file_fixtures.h"
#include "support/info_block_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace velmora::test {

namespace {

// composeInfoBlock puts this fixed text between Country and Author. Its leading bar closes the
// Country value, and it has no bar at its end because |Author| brings the next one.
const QByteArray kCreated
    = "|Created|Created by Track Editor written by Brannock see (License.txt about distributing this track)";

// GoogleTest constructs a new fixture for each test, so both folders are set up again each time
// and no test depends on what another left there.
class TrackInfoTest : public ::testing::Test {
protected:
    // With the default name, each call in a loop overwrites the previous case's file, so the cases
    // have to be read one after another.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("track.dat"))
    {
        QString path = dir.filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }
    // Argument-dependent lookup finds ReadTrackInfo through the TrackInfo argument, so it needs no
    // track:: prefix. The program folder is passed because stock lengths are looked up in its
    // Org.lda.
    bool read(const QString& path, track::TrackInfo& info) { return ReadTrackInfo(path, info, programDir.path()); }
    // The expectation is not fatal: if the file is no track, the test goes on with whatever read()
    // left in info, and the comparisons in the caller fail too.
    track::TrackInfo readBack(const QString& path)
    {
        track::TrackInfo info;
        EXPECT_TRUE(read(path, info));
        return info;
    }

    TestProgramDir programDir;
    QTemporaryDir dir;
};

// Besides expected values, this makes the pre-filled infos that show whether a reader clears its
// output or leaves it alone.
track::TrackInfo nameOnly(const char* name)
{
    track::TrackInfo info;
    info.Name = QString::fromUtf8(name);
    return info;
}

TEST_F(TrackInfoTest, BlocksAreFoundAnywhereInTheFirst4000BytesAndKeysOnTheirOwn)
{
    struct Case {
        const char* what;
        QByteArray file;
        bool isTrack;
        track::TrackInfo expected;
    };
    track::TrackInfo reversed;
    reversed.Name = QStringLiteral("N");
    reversed.Country = QStringLiteral("C");
    reversed.Slot = QStringLiteral("7");
    reversed.Desc = QStringLiteral("d");
    track::TrackInfo records;
    records.LapRecordQualify = QStringLiteral("1:22.500");
    // The marker is 8 bytes long. At 3992 it covers bytes 3992 to 3999 and just fits in the
    // 4000-byte window; at 3993 its last byte is at index 4000, outside the window.
    QByteArray markerAt3992 = trackWithHead({});
    markerAt3992.replace(3992, 8, "#GP2INFO");
    QByteArray markerAt3993 = trackWithHead({});
    markerAt3993.replace(3993, 8, "#GP2INFO");

    // Rows with isTrack true and an empty expected value show that the marker alone makes a track.
    // The 3999-byte row carries both a marker and a jam tail, so only its length can be the reason
    // for the refusal.
    const Case cases[] = {
        { "3999 bytes are never a track", withJamTail(trackWithHead("#GP2INFO|Name|X|", 3999)), false, {} },
        { "4000 bytes are enough", trackWithHead("#GP2INFO|Name|X|", 4000), true, nameOnly("X") },
        { "marker after other bytes", trackWithHead("some bytes #GP2INFO|Name|X|"), true, nameOnly("X") },
        { "keys before the marker count", trackWithHead("|Name|X|#GP2INFO"), true, nameOnly("X") },
        { "key order is free", trackWithHead("#GP2INFO|Desc|d|Slot|7|Country|C|Name|N|"), true, reversed },
        { "first occurrence wins", trackWithHead("#GP2INFO|Name|A|Name|B|"), true, nameOnly("A") },
        { "keys are case-sensitive", trackWithHead("#GP2INFO|name|x|"), true, {} },
        { "the marker is case-sensitive", trackWithHead("#gp2info|Name|X|"), false, {} },
        { "None Entered is no record", trackWithHead("#GP2INFO|LapRecord|None Entered|LapRecordQualify|1:22.500|"),
            true, records },
        { "texts are Windows-1252", trackWithHead("#GP2INFO|Name|S\xE3o \x80|"), true, nameOnly("S\u00E3o \u20AC") },
        { "marker ending at byte 3999", markerAt3992, true, {} },
        { "marker ending at byte 4000", markerAt3993, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a filled info proves that ReadTrackInfo clears it, both for files that are
        // no tracks and for fields the block lacks.
        track::TrackInfo info = nameOnly("left over");
        EXPECT_EQ(read(write(c.file), info), c.isTrack);
        EXPECT_EQ(info, c.expected);
    }
}

// A key that is present but has no bar after its value raises an error instead of returning a
// cut-off text. The error names the file and the key, which is why each case carries the key it
// expects.
TEST_F(TrackInfoTest, AValueWithoutClosingBarIsADamagedBlock)
{
    struct Case {
        const char* what;
        QByteArray file;
        const char* key;
    };
    // Index 4000 is the 4001st byte, the first one outside the window, so this bar must not close
    // the Desc value.
    QByteArray barAt4000 = trackWithHead("#GP2INFO|Name|N|Desc|runs on");
    barAt4000[4000] = '|';
    // In the last row the final bar belongs to the key |Slot| itself and can't also serve as the
    // closing bar of its value.
    const Case cases[] = {
        { "no bar at all", trackWithHead("#GP2INFO|Name|X"), "|Name|" },
        { "the only bar lies past 4000 bytes", barAt4000, "|Desc|" },
        { "a key at the very end", trackWithHead("#GP2INFO|Country|C|Slot|"), "|Slot|" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.file);
        track::TrackInfo info = nameOnly("left over");
        try {
            read(path, info);
            // Reached only when read() returned normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const harnix::RuntimeError& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.description(),
                QStringLiteral("The #GP2INFO block of %1 is damaged: the value of %2 has no closing |")
                    .arg(path, QLatin1String(c.key)));
        }
        // The info is empty after an error as well, so a caller that catches it doesn't keep the
        // previous track's texts.
        EXPECT_EQ(info, track::TrackInfo());
    }
}

// Works on bytes without a file. Unlike ReadTrackInfo, parseTrackInfo leaves the info untouched
// when it returns false, and its error text can't name a path.
TEST(ParseTrackInfo, LooksAtTheFirst4000BytesOnly)
{
    QByteArray head(5000, '\0');
    // The 16 bytes start at 4001, wholly outside the window, though the array is long enough to
    // hold them.
    head.replace(4001, 16, "#GP2INFO|Name|X|");
    track::TrackInfo info = nameOnly("kept");
    EXPECT_FALSE(parseTrackInfo(head, info));
    EXPECT_EQ(info, nameOnly("kept"));

    // Now the marker and |Name| stand at the start, while the next bar is at 4001 + 8 = 4009. A
    // search that ran past byte 4000 would find that bar and return a long value instead of
    // throwing.
    head.replace(0, 14, "#GP2INFO|Name|");
    try {
        parseTrackInfo(head, info);
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.description(), "The #GP2INFO block is damaged: the value of |Name| has no closing |");
    }
}

TEST_F(TrackInfoTest, StockSizesReadTheirSlotFromOrgLda)
{
    // Entry slot - 1 is the file length that identifies that slot; 58290 at index 3, for example,
    // means slot 4. The order must match the records in Org.lda.
    const qsizetype lengths[] = { 32406, 32506, 37678, 58290, 34061, 34392, 31767, 38617, 31876, 34956, 45598, 41038,
        37263, 33059, 35730, 44586 };
    // One digit for the minutes, two for the seconds, three for the thousandths, as in 1:22.500.
    // The anchors also reject blanks left over from the column.
    const QRegularExpression time(QStringLiteral("^[0-9]:[0-5][0-9]\\.[0-9]{3}$"));
    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        // The head holds no marker, so the length alone leads to the record.
        const track::TrackInfo info = readBack(write(trackWithHead({}, lengths[slot - 1])));
        EXPECT_EQ(info.Slot, QString::number(slot));
        EXPECT_EQ(info.Author, "Microproce");
        EXPECT_EQ(info.Year, "1994");
        EXPECT_EQ(info.Event, "Formula 1");
        EXPECT_EQ(info.Desc, "Original Gp2 Track");
        // The shipped table: blank padding trimmed, numbers within the program's ranges.
        EXPECT_FALSE(info.Name.isEmpty());
        EXPECT_EQ(info.Name, info.Name.trimmed());
        EXPECT_EQ(info.Country, info.Country.trimmed());
        EXPECT_GE(info.Laps.toInt(), 3);
        EXPECT_LE(info.Laps.toInt(), 126);
        EXPECT_GE(info.LengthMeters.toInt(), 1000);
        EXPECT_GE(info.Tyre.toInt(), 14000);
        EXPECT_LE(info.Tyre.toInt(), 40000);
        EXPECT_TRUE(time.match(info.LapRecord).hasMatch()) << info.LapRecord.toStdString();
        EXPECT_TRUE(time.match(info.LapRecordQualify).hasMatch()) << info.LapRecordQualify.toStdString();
    }
    // Sixteen records of 57 bytes with no line ends between them, 912 bytes in all; record n
    // starts at (n - 1) * 57.
    EXPECT_EQ(QFile(programDir.file(QStringLiteral("Org.lda"))).size(), 16 * 57);
    const track::TrackInfo monaco = track::ReadStockTrack(4, programDir.path());
    EXPECT_EQ(monaco.Country, "Monaco");
    EXPECT_EQ(monaco.Laps, "78");
}

// Replaces Org.lda with a table whose columns are filled to the edge, so that a column cut one
// byte too early or too late changes a value.
TEST_F(TrackInfoTest, StockRecordsAreCutFromTheirColumns)
{
    QByteArray org(16 * 57, ' ');
    // Slot 3 starts at 2 * 57 = 114. The widths are 17, 13, 2, 4, 5, 8 and 8, together 57, and the
    // qualifying record comes before the race record.
    org.replace(2 * 57, 57,
        "Long Name Here 17"
        "Country  13c "
        "12"
        "3456"
        "78901"
        "1:11.111"
        "2:22.222");
    writeFileBytes(programDir.file(QStringLiteral("Org.lda")), org);
    const track::TrackInfo info = track::ReadStockTrack(3, programDir.path());
    EXPECT_EQ(info.Name, "Long Name Here 17");
    // Only the padding at the end is cut; the two blanks inside the text stay.
    EXPECT_EQ(info.Country, "Country  13c");
    EXPECT_EQ(info.Laps, "12");
    EXPECT_EQ(info.LengthMeters, "3456");
    EXPECT_EQ(info.Tyre, "78901");
    EXPECT_EQ(info.LapRecordQualify, "1:11.111");
    EXPECT_EQ(info.LapRecord, "2:22.222");
    EXPECT_EQ(info.Slot, "3");

    // This leaves 875 bytes: record 16 starts at 855 and has only 20 of its 57 bytes, which must
    // be an error and not a half-filled track. Slots count from 1, so 0 is refused as well.
    writeFileBytes(programDir.file(QStringLiteral("Org.lda")), org.left(15 * 57 + 20));
    EXPECT_THROW(track::ReadStockTrack(16, programDir.path()), harnix::RuntimeError);
    EXPECT_THROW(track::ReadStockTrack(0, programDir.path()), harnix::RuntimeError);
    QFile::remove(programDir.file(QStringLiteral("Org.lda")));
    track::TrackInfo info2;
    try {
        // 58290 is the stock length of slot 4, so the read needs Org.lda, and its absence surfaces
        // as error 53 instead of "no track".
        read(write(trackWithHead({}, 58290)), info2);
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST_F(TrackInfoTest, JamAtLMinus8MakesATrackWithEmptyFields)
{
    struct Case {
        QByteArray tail;
        bool isTrack;
    };
    // The length 58291 is one more than slot 4's 58290, so no stock record applies and the tail
    // alone decides. It has to be lower case, and a match gives a track without any texts.
    const Case cases[] = { { "jam", true }, { "JAM", false }, { "jan", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.constData());
        track::TrackInfo info = nameOnly("left over");
        EXPECT_EQ(read(write(withJamTail(trackWithHead({}, 58291), c.tail)), info), c.isTrack);
        EXPECT_EQ(info, track::TrackInfo());
    }
}

// Folders and empty files simply return false, while a path that can't be opened throws. Callers
// have to handle the two outcomes differently.
TEST_F(TrackInfoTest, FoldersEmptyMissingAndUnreadableFilesAreNoTracks)
{
    track::TrackInfo info;
    EXPECT_FALSE(read(dir.path(), info));
    EXPECT_FALSE(read(write({}, QStringLiteral("empty.dat")), info));
    EXPECT_THROW(read(dir.filePath(QStringLiteral("missing.dat")), info), harnix::RuntimeError);
    const QString link = dir.filePath(QStringLiteral("dangling.dat"));
    // Asserted because the next checks need the link itself to exist while its target doesn't.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.dat")), link));
    EXPECT_THROW(read(link, info), harnix::RuntimeError);
    EXPECT_THROW(MakeText(link, track::TrackInfo()), harnix::RuntimeError);
    EXPECT_THROW(MakeText(dir.path(), track::TrackInfo()), harnix::RuntimeError);

    const QString locked = write(trackWithHead("#GP2INFO|Name|X|"), QStringLiteral("locked.dat"));
    QFile::setPermissions(locked, {});
    // Root can read a file whatever its permission bits say, so the check holds only for other
    // users.
    if (geteuid() != 0) {
        EXPECT_THROW(read(locked, info), harnix::RuntimeError);
    }
}

TEST_F(TrackInfoTest, ComposesTheBlockInTheProgramsForm)
{
    track::TrackInfo info;
    info.Name = QStringLiteral("Example Ring");
    info.Country = QStringLiteral("Testland");
    info.Author = QStringLiteral("A. Builder");
    info.Year = QStringLiteral("1999");
    info.Event = QStringLiteral("Grand Prix");
    info.Desc = QStringLiteral("Fast circuit");
    info.Laps = QStringLiteral("60");
    info.Slot = QStringLiteral("3");
    info.Tyre = QStringLiteral("20000");
    info.LengthMeters = QStringLiteral("4500");
    info.LapRecord = QStringLiteral("1:24.145");
    // When LapRecord has a value, the block has two bars before LapRecordQualify; when it is
    // empty, "None Entered" is followed by a single one. Each key's opening bar otherwise closes
    // the value before it.
    EXPECT_EQ(composeInfoBlock(info),
        "#GP2INFO|Name|Example Ring|Country|Testland" + kCreated
            + "|Author|A. Builder|Year|1999|Event|Grand Prix|Desc|Fast circuit|Laps|60|Slot|3|Tyre|20000"
              "|LengthMeters|4500|LapRecord|1:24.145||LapRecordQualify|None Entered|");

    info.LapRecord.clear();
    info.LapRecordQualify = QStringLiteral("1:22.500");
    // The euro sign must become the single Windows-1252 byte 0x80, not its three UTF-8 bytes.
    info.Name = QStringLiteral("\u20AC");
    const QByteArray block = composeInfoBlock(info);
    EXPECT_TRUE(block.startsWith("#GP2INFO|Name|\x80|Country|"));
    EXPECT_TRUE(block.endsWith("|LapRecord|None Entered|LapRecordQualify|1:22.500|"));
}

TEST_F(TrackInfoTest, SavingRewritesOnlyTheFirst3800BytesAndReadsBack)
{
    const QByteArray original = trackWithHead("#GP2INFO|Name|Old|Desc|" + QByteArray(2000, 'o') + '|');
    const QString path = write(original);

    // The long block is saved first so that the short one after it has 3000 old bytes to clear. If
    // saving wrote only the new block's bytes, the rest of that text would remain before byte
    // 3800.
    track::TrackInfo longDesc = nameOnly("Ring");
    longDesc.Desc = QString(3000, QLatin1Char('L'));
    MakeText(path, longDesc);
    track::TrackInfo empty;
    MakeText(path, empty);

    const QByteArray saved = readFileBytes(path);
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved.mid(track::kInfoBlockSize), original.mid(track::kInfoBlockSize));
    const QByteArray block = composeInfoBlock(empty);
    EXPECT_TRUE(block.endsWith("|LapRecord|None Entered|LapRecordQualify|None Entered|"));
    EXPECT_EQ(saved.left(block.size()), block);
    EXPECT_EQ(saved.mid(block.size(), track::kInfoBlockSize - block.size()),
        QByteArray(track::kInfoBlockSize - block.size(), '\0'));
    EXPECT_EQ(readBack(path), empty);

    track::TrackInfo full = nameOnly("S\u00E3o Paulo");
    full.Country = QStringLiteral("Brazil");
    full.Author = QStringLiteral("Me");
    full.Year = QStringLiteral("1998");
    full.Event = QStringLiteral("Grand Prix");
    // Line breaks inside a value survive, because only a bar ends it.
    full.Desc = QStringLiteral("two\r\nlines");
    full.Laps = QStringLiteral("71");
    full.Slot = QStringLiteral("1");
    full.Tyre = QStringLiteral("22000");
    full.LengthMeters = QStringLiteral("4325");
    full.LapRecord = QStringLiteral("1:18.455");
    full.LapRecordQualify = QStringLiteral("1:15.962");
    MakeText(path, full);
    EXPECT_EQ(readBack(path), full);
}

TEST_F(TrackInfoTest, ABlockLongerThan3800BytesIsRefusedAndTheFileKept)
{
    // The size of a block with empty fields; each ASCII character added to Desc lengthens it by
    // one byte, so the tests can hit 3800 and 3801 exactly.
    const qsizetype base = composeInfoBlock(track::TrackInfo()).size();
    const QByteArray original = trackWithHead("#GP2INFO|Name|Kept|");
    const QString path = write(original);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Read back instead of reusing the flags set above, since Qt on Unix also reports the current
    // user's rights.
    const QFileDevice::Permissions permissions = QFile::permissions(path);

    track::TrackInfo tooLong;
    tooLong.Desc = QString(track::kInfoBlockSize - base + 1, QLatin1Char('x'));
    try {
        MakeText(path, tooLong);
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("3801"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QLatin1String("3800"))) << e.description().toStdString();
    }
    EXPECT_EQ(readFileBytes(path), original);
    // A refused save must not have made the file writable on the way.
    EXPECT_EQ(QFile::permissions(path), permissions);

    // Exactly 3800 bytes fit, with no zero byte left; the read-only file is made writable for it.
    track::TrackInfo fits;
    fits.Desc = QString(track::kInfoBlockSize - base, QLatin1Char('x'));
    MakeText(path, fits);
    EXPECT_TRUE(QFile::permissions(path).testFlag(QFileDevice::WriteOwner));
    EXPECT_EQ(readBack(path), fits);
    EXPECT_EQ(readFileBytes(path).mid(track::kInfoBlockSize), original.mid(track::kInfoBlockSize));
}

TEST_F(TrackInfoTest, FieldsThatWouldReadBackOtherwiseAreRefused)
{
    struct Case {
        const char* what;
        // A pointer to member lets each row choose the field that gets the text.
        QString track::TrackInfo::*field;
        const char* text;
        bool refused;
    };
    // Keys are found by first occurrence. With Name set to "Desc" the block has
    // |Name|Desc|Country|, and a reader looking for |Desc| would stop at the value and return
    // "Country". "Name" inside Desc does no harm, because the real |Name| comes earlier.
    const Case cases[] = {
        { "a bar would pose as a key", &track::TrackInfo::Name, "A|Country|B", true },
        { "a later key's name", &track::TrackInfo::Name, "Desc", true },
        { "a later record key", &track::TrackInfo::Event, "LapRecordQualify", true },
        { "an earlier key's name is harmless", &track::TrackInfo::Desc, "Name", false },
        { "Created is never read", &track::TrackInfo::Name, "Created", false },
        { "None Entered means no record", &track::TrackInfo::LapRecord, "None Entered", false },
        { "a character Windows-1252 lacks would become ?", &track::TrackInfo::Author, "Łukasz", true },
        { "an emoji too", &track::TrackInfo::Desc, "Fast \xF0\x9F\x8F\x81", true },
        { "Windows-1252's own characters are fine", &track::TrackInfo::Country, "São Paulo €", false },
    };
    const QByteArray original = trackWithHead("#GP2INFO|Name|Kept|");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each row, because the accepted rows overwrite it.
        const QString path = write(original);
        track::TrackInfo info = nameOnly("Ring");
        info.*c.field = QString::fromUtf8(c.text);
        if (c.refused) {
            EXPECT_THROW(MakeText(path, info), harnix::RuntimeError);
            EXPECT_EQ(readFileBytes(path), original);
            continue;
        }
        MakeText(path, info);
        // "None Entered" is the block's text for a missing record, so it reads back as an empty
        // field.
        if (c.field == &track::TrackInfo::LapRecord)
            info.LapRecord.clear();
        EXPECT_EQ(readBack(path), info);
    }
}

TEST_F(TrackInfoTest, FilesTooShortForTheBlockAreRefused)
{
    // One byte less than the block needs. Such a file is refused instead of being made longer.
    const QByteArray original(3799, 'a');
    const QString path = write(original);
    EXPECT_THROW(MakeText(path, nameOnly("X")), harnix::RuntimeError);
    EXPECT_EQ(readFileBytes(path), original);
    EXPECT_THROW(MakeText(dir.filePath(QStringLiteral("missing.dat")), nameOnly("X")), harnix::RuntimeError);
    // Saving changes existing files only and doesn't create a missing one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.dat"))));

    // The block may fill the whole file, and its size stays the same.
    const QString exact = write(QByteArray(3800, 'a'), QStringLiteral("exact.dat"));
    MakeText(exact, nameOnly("X"));
    EXPECT_EQ(readFileBytes(exact).size(), 3800);
}

} // namespace

} // namespace velmora::test
