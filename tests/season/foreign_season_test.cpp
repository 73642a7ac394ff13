/*
 * Checks the conversion of season files of 14336, 14288 and 9826 bytes into an INI-style season
 * with one "Track n" section per slot. Each test builds an image in memory, patches fields at byte
 * offsets inside a slot's record, writes it to the source path and runs a converter on it. Results
 * are then read back key by key, as a list of keys in file order, or as raw bytes where encoding
 * and line breaks matter. Conversion merges into a target that already exists, so tests that
 * convert more than once remove the target in between. The last tests cover refusals, the choice
 * of converter by length, and opening such a file through SeasonDocument.
 */
#include "season/foreign_season.h"

#include "season/profile.h"
#include "season/season_document.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/foreign_season_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

using Convert = void (*)(const QString&, const QString&);

// Gives each test its own temporary folder with one source and one target path. Neither file
// exists until a test writes or converts it, which lets the refusal tests check that no target
// appeared.
class ForeignSeasonTest : public ::testing::Test {
protected:
    // Must stay declared ahead of the two paths: members are initialised in declaration order, and
    // both paths are built from this folder.
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("season.set"));
    QString target = dir.filePath(QStringLiteral("out.vls"));

    // Replaces the source on each call but leaves the target alone, so keys from an earlier
    // conversion stay there unless the test deletes the file. The converter can be one for a
    // single format or convertForeignSeason, as they share a signature.
    void convert(const ForeignSeasonImage& image, Convert converter)
    {
        writeFileBytes(source, image.bytes());
        converter(source, target);
    }
    // Reads through GetIniValue, which trims blanks, cuts at 254 characters and gives an empty
    // text for a missing key. An empty result therefore does not prove that the key was written;
    // use keys() or the raw bytes for that.
    QString value(int slot, const char* key) const
    {
        return season::GetIniValue(QStringLiteral("Track ") + QString::number(slot), QLatin1String(key), target);
    }
    QStringList keys(int slot) const { return sectionKeys(target, QStringLiteral("Track ") + QString::number(slot)); }
};

// Multi-byte numbers are little-endian: AD 39 is 0x39AD = 14765 feet, which becomes 4499 metres,
// and 20 4E is 0x4E20 = 20000 for Ware. Laps is the single byte at 366, here 3C = 60.
TEST_F(ForeignSeasonTest, Record14336Numbers)
{
    struct Case {
        const char* what;
        QByteArray length; // bytes 364, 365
        QByteArray lapsAndWear; // bytes 366..369
        const char* metres;
        const char* laps;
        const char* wear;
    };
    const std::vector<Case> cases {
        // 14765 / 3.28212677519917 = 4498.6
        { "feet to metres, rounded", QByteArray("\xAD\x39", 2), QByteArray("\x3C\x00\x20\x4E", 4), "4499", "60",
            "20000" },
        // Values of 32768 and more are large, not negative.
        { "16-bit values unsigned", QByteArray("\xFF\xFF", 2), QByteArray("\x7E\xFF\xFF\xFF", 4), "19967", "126",
            "65535" },
        { "zero", QByteArray(2, '\0'), QByteArray(4, '\0'), "0", "0", "0" },
        { "second laps byte not read", QByteArray("\x01\x00", 2), QByteArray("\x03\x63\x01\x00", 4), "0", "3", "1" },
    };
    // Each case overwrites only the six number bytes of slot 1, at 364 to 369. In the last case
    // byte 367 is 63 hex; read as a 16-bit value with the 03 before it, Laps would come out as
    // 25347 instead of 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForeignSeasonImage image = season14336Image();
        image.put(1, 364, c.length);
        image.put(1, 366, c.lapsAndWear);
        convert(image, season::ConvertSeason14336);
        EXPECT_EQ(value(1, "Length"), QLatin1String(c.metres));
        EXPECT_EQ(value(1, "Laps"), QLatin1String(c.laps));
        EXPECT_EQ(value(1, "Ware"), QLatin1String(c.wear));
        // The next case must start without a target, otherwise a key the converter failed to write
        // could still be read from the case before.
        QFile::remove(target);
    }
}

// A text in this format is a length byte followed by its characters, and putPrefixed takes the
// offset of that length byte. Slot numbers are worked into the texts so that a mix-up between
// records shows.
TEST_F(ForeignSeasonTest, Record14336TextsAndKeyOrder)
{
    ForeignSeasonImage image = season14336Image();
    for (int slot = 1; slot <= 16; ++slot) {
        const QByteArray n = QByteArray::number(slot);
        image.putPrefixed(slot, 0, "/tracks/t" + n + ".dat");
        image.putPrefixed(slot, 256, "Track " + n);
        image.putPrefixed(slot, 283, "Country " + n);
        image.putPrefixed(slot, 337, "Adj " + n);
        image.putPrefixed(slot, 380, "/pics/big" + n + ".bmp");
        image.putPrefixed(slot, 640, "/pics/small" + n + ".bmp");
    }
    // Windows-1252 bytes go through unchanged.
    image.putPrefixed(3, 256, "Jerez \x80 caf\xE9");
    // BPic takes as many characters as a season reads back, all inside its field.
    image.putPrefixed(4, 380, QByteArray(254, 'b'));
    convert(image, season::ConvertSeason14336);

    // This is the order of the keys in the written section. It differs from the record's order
    // only for Laps and Ware's neighbours in no way: the fields lie at rising offsets from 0 to
    // 640.
    const QStringList order { "TPath", "Name", "Country", "Adjective", "Length", "Laps", "Ware", "BPic", "SPic" };
    for (int slot = 1; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        // Name and BPic are left out of the value checks in this loop because slots 3 and 4 were
        // given different ones above.
        EXPECT_EQ(keys(slot), order);
        EXPECT_EQ(value(slot, "TPath"), QStringLiteral("/tracks/t%1.dat").arg(slot));
        EXPECT_EQ(value(slot, "Country"), QStringLiteral("Country %1").arg(slot));
        EXPECT_EQ(value(slot, "Adjective"), QStringLiteral("Adj %1").arg(slot));
        EXPECT_EQ(value(slot, "SPic"), QStringLiteral("/pics/small%1.bmp").arg(slot));
    }
    EXPECT_EQ(value(2, "Name"), QStringLiteral("Track 2"));
    // The raw bytes are compared here because value() decodes Windows-1252 and would not show
    // which bytes or line breaks are in the file.
    const QByteArray written = readFileBytes(target);
    EXPECT_TRUE(written.contains("Name=Jerez \x80 caf\xE9\r\n"));
    EXPECT_TRUE(written.contains("BPic=" + QByteArray(254, 'b') + "\r\n"));
    EXPECT_TRUE(written.startsWith("[Track 1]\r\n"));
}

// A zero length byte is a text of no characters, not a missing value, so all nine keys appear in
// all 16 slots. The other two formats differ: there a marker text leaves its key out.
TEST_F(ForeignSeasonTest, Record14336EmptyTextsAreWrittenToo)
{
    convert(season14336Image(), season::ConvertSeason14336);
    for (int slot = 1; slot <= 16; ++slot)
        EXPECT_EQ(keys(slot).size(), 9) << slot;
    EXPECT_TRUE(readFileBytes(target).contains("[Track 16]\r\nTPath=\r\nName=\r\n"));
}

// The three fields lie back to back: 256 + 27 = 283, 283 + 54 = 337, 337 + 27 = 364. A length byte
// that was believed beyond its field would pull in the bytes of the next one.
TEST_F(ForeignSeasonTest, Record14336LengthBytePastItsFieldIsCut)
{
    struct Case {
        const char* field;
        qsizetype offset;
        qsizetype size;
    };
    const std::vector<Case> cases { { "Name", 256, 27 }, { "Country", 283, 54 }, { "Adjective", 337, 27 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ForeignSeasonImage image = season14336Image();
        // The length byte claims 200 characters; the field holds size - 1 of them.
        image.put(2, c.offset, QByteArray(1, char(200)) + QByteArray(c.size - 1, 'x'));
        image.put(2, c.offset + c.size, QByteArray(c.size, 'N')); // the next field's bytes
        convert(image, season::ConvertSeason14336);
        EXPECT_EQ(value(2, c.field), QString(c.size - 1, QLatin1Char('x')));
        QFile::remove(target);
    }
}

// NULs are padding, not text: they showed as boxes in the tree, and a path of NULs made a slot look
// occupied.
TEST_F(ForeignSeasonTest, TextsEndAtTheirFirstNul)
{
    ForeignSeasonImage a = season14336Image();
    a.put(1, 256, QByteArray("\x07Monza\0\0", 8)); // the length byte covers two NULs
    // The path claims five characters and all of them are NUL, so it must come out empty although
    // its length byte is not zero.
    a.put(1, 0, QByteArray("\x05\0\0\0\0\0", 6));
    convert(a, season::ConvertSeason14336);
    EXPECT_EQ(value(1, "Name"), QStringLiteral("Monza"));
    EXPECT_EQ(value(1, "TPath"), QString());
    // Searches the whole file, since a NUL left in any slot or key would count, not just in the
    // two values read above.
    EXPECT_FALSE(readFileBytes(target).contains('\0'));
    QFile::remove(target);

    ForeignSeasonImage b = season14288Image();
    b.put(1, 0, QByteArray(200, '\0'));
    // This format has no length bytes, so the first NUL alone ends the text: "junk" lies inside
    // the 30-byte name field and must still be dropped.
    b.put(1, 240, QByteArray("Imola\0junk", 10));
    convert(b, season::ConvertSeason14288);
    EXPECT_EQ(value(1, "Name"), QStringLiteral("Imola"));
    EXPECT_EQ(value(1, "TPath"), QString());
    EXPECT_FALSE(readFileBytes(target).contains('\0'));
}

// Fields here are fixed-width texts padded out to their size, numbers included. A key is left out
// when its field holds the marker for that field, and the marker differs: "No Data" for names and
// paths, "No" for Laps and Length, the empty text for the pictures.
TEST_F(ForeignSeasonTest, Record14288MarkersBlanksAndKeyOrder)
{
    ForeignSeasonImage image = season14288Image();
    for (int slot = 1; slot <= 16; ++slot) {
        image.putPadded(slot, 0, 200, "/tracks/a.dat");
        image.putPadded(slot, 200, 20, "Italy");
        image.putPadded(slot, 220, 20, "Italian");
        image.putPadded(slot, 240, 30, "   Monza");
        image.putPadded(slot, 270, 3, "53");
        image.putPadded(slot, 273, 200, "/pics/s.bmp");
        image.putPadded(slot, 473, 200, "/pics/b.bmp");
        image.putPadded(slot, 673, 4, "5800");
        // Bytes 693 to 892 belong to the record but feed no key. They end it, as 693 + 200 = 893
        // and 16 times 893 is 14288.
        image.putPadded(slot, 693, 200, "not read");
    }
    image.putPadded(2, 240, 30, "No Data");
    image.putPadded(2, 270, 3, "No"); // "No Data" cut to its field
    image.putPadded(2, 273, 200, ""); // the pictures' marker is the empty text
    image.putPadded(3, 0, 200, "No Data");
    image.putPadded(3, 200, 20, "no data"); // markers compare exactly
    image.putPadded(3, 673, 4, "No");
    image.putPadded(4, 240, 30, ""); // blank, but not the marker
    convert(image, season::ConvertSeason14288);

    // The keys are written in an order of their own, not by offset: Adjective comes from 220,
    // Country from 200, and TPath from offset 0 is next to last.
    EXPECT_EQ(keys(1), QStringList({ "Adjective", "Country", "Laps", "Name", "SPic", "BPic", "TPath", "Length" }));
    EXPECT_EQ(value(1, "Name"), QStringLiteral("Monza"));
    EXPECT_TRUE(readFileBytes(target).contains("Name=Monza\r\n"));
    EXPECT_EQ(value(1, "Length"), QStringLiteral("5800"));
    // Slot 2 loses Name, Laps and SPic, one for each of its three markers. Slot 3 loses TPath and
    // Length but keeps Country, because "no data" in lower case is ordinary text.
    EXPECT_EQ(keys(2), QStringList({ "Adjective", "Country", "BPic", "TPath", "Length" }));
    EXPECT_EQ(keys(3), QStringList({ "Adjective", "Country", "Laps", "Name", "SPic", "BPic" }));
    EXPECT_EQ(value(3, "Country"), QStringLiteral("no data"));
    // An empty Name is written as an empty value, so the key must be looked for in the list;
    // value() alone could not tell it from a key left out.
    EXPECT_TRUE(keys(4).contains(QStringLiteral("Name")));
    EXPECT_EQ(value(4, "Name"), QString());
    EXPECT_FALSE(readFileBytes(target).contains("not read"));
}

// The marker in this format is "NoTh", or "NoT" in the three-byte Laps field. Unlike the
// 14288-byte format, the keys follow the order of the fields in the record.
TEST_F(ForeignSeasonTest, Record9826MarkersAndKeyOrder)
{
    ForeignSeasonImage image = season9826Image();
    // Fills 17 records, one more than a season has slots, so that a converter running past slot 16
    // would have text to write under "Track 17".
    for (int slot = 1; slot <= 17; ++slot) {
        image.putPadded(slot, 0, 22, " Monza ");
        image.putPadded(slot, 22, 22, "Italy");
        image.putPadded(slot, 44, 22, "Italian");
        image.putPadded(slot, 66, 3, "53");
        image.putPadded(slot, 69, 5, "18000");
        image.putPadded(slot, 74, 100, "/pics/s.bmp");
        image.putPadded(slot, 174, 100, "/pics/b.bmp");
        image.putPadded(slot, 274, 100, "/tracks/a.dat");
        image.putPadded(slot, 374, 100, "not read");
        image.putPadded(slot, 474, 4, "5800");
    }
    image.putPadded(2, 66, 3, "NoT");
    image.putPadded(2, 0, 22, "NoTh");
    // Only three bytes fit, so this stores the same "NoT" as slot 2 has. "NOTH" on the next line
    // is no marker, since case counts, and must survive as a name.
    image.putPadded(3, 66, 3, "NoTh"); // "NoT" once cut to its field
    image.putPadded(3, 0, 22, "NOTH");
    image.putPadded(3, 74, 100, "NoTh");
    image.putPadded(3, 474, 4, "NoTh");
    convert(image, season::ConvertSeason9826);

    const QStringList order { "Name", "Country", "Adjective", "Laps", "Ware", "SPic", "BPic", "TPath", "Length" };
    EXPECT_EQ(keys(1), order);
    EXPECT_EQ(value(1, "Name"), QStringLiteral("Monza"));
    EXPECT_EQ(value(1, "Ware"), QStringLiteral("18000"));
    EXPECT_EQ(keys(2), QStringList({ "Country", "Adjective", "Ware", "SPic", "BPic", "TPath", "Length" }));
    EXPECT_EQ(keys(3), QStringList({ "Name", "Country", "Adjective", "Ware", "BPic", "TPath" }));
    EXPECT_EQ(value(3, "Name"), QStringLiteral("NOTH"));
    // The seventeenth record is no slot.
    EXPECT_FALSE(readFileBytes(target).contains("[Track 17]"));
    EXPECT_FALSE(readFileBytes(target).contains("not read"));
}

TEST_F(ForeignSeasonTest, ConvertedSeasonStartsWithTheFirstSlotEvenWhenItIsEmpty)
{
    // Slot 1 holds only markers: nothing of it is written, yet the result must open as a season.
    ForeignSeasonImage image = season9826Image();
    // These are the offsets of the eight fields other than Laps. Laps at 66 is only three bytes
    // wide, so a four-byte marker there would spill into Ware at 69; it gets its short marker
    // separately.
    for (qsizetype offset : { 0, 22, 44, 69, 74, 174, 274, 474 })
        image.putPadded(1, offset, 4, "NoTh");
    image.putPadded(1, 66, 3, "NoT");
    image.putPadded(2, 0, 22, "Monza");
    convert(image, season::ConvertSeason9826);
    // An empty key list would also result if slot 1 had no section at all. This check is the one
    // that shows the file is still recognised as a season when the first slot has no keys.
    EXPECT_TRUE(season::SeasonDocument::isSeasonDocument(target));
    EXPECT_TRUE(keys(1).isEmpty());
    EXPECT_EQ(value(2, "Name"), QStringLiteral("Monza"));
}

// Conversion updates the target as SaveIniValue would: keys and sections the source knows nothing
// about stay, and new keys go after those already in the section. That is why RDriver remains
// first.
TEST_F(ForeignSeasonTest, TargetsOtherSectionsAndKeysAreKept)
{
    writeFileBytes(target, "[Track 1]\r\nRDriver=Kept\r\n[Misc]\r\nYear=1997\r\n");
    ForeignSeasonImage image = season14336Image();
    image.putPrefixed(1, 256, "Monza");
    convert(image, season::ConvertSeason14336);
    EXPECT_EQ(value(1, "RDriver"), QStringLiteral("Kept"));
    EXPECT_EQ(value(1, "Name"), QStringLiteral("Monza"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), target), QStringLiteral("1997"));
    EXPECT_EQ(keys(1).first(), QStringLiteral("RDriver"));
}

// The 14336-byte format's paths may be 255 characters, one more than a season reads back: the
// slot would name a file cut short.
TEST_F(ForeignSeasonTest, ValueTooLongForASeasonIsRefusedNamingSlotAndKey)
{
    struct Case {
        int slot;
        qsizetype offset;
        const char* key;
    };
    // The slots and keys differ so that the message has to name the right ones. Slot 16 also shows
    // that values are not written as they are read: the target must be untouched although the 15
    // slots before it are fine.
    const std::vector<Case> cases { { 3, 0, "TPath" }, { 16, 380, "BPic" }, { 1, 640, "SPic" } };
    const QByteArray kept = "[Track 1]\r\nName=Kept\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        writeFileBytes(target, kept);
        ForeignSeasonImage image = season14336Image();
        // "/a/" and 252 times x make 255 characters, the most a length byte can state and one
        // above the limit of 254.
        image.putPrefixed(c.slot, c.offset, "/a/" + QByteArray(252, 'x'));
        writeFileBytes(source, image.bytes());
        const harnix::RuntimeError e = caughtError([this] { season::convertForeignSeason(source, target); });
        EXPECT_EQ(e.number(), 380);
        // The same text serves as the error's subject and as the middle of its description, so a
        // change in its wording shows in both checks.
        const QString where = QStringLiteral("slot %1 %2 in ").arg(c.slot).arg(QLatin1String(c.key)) + source;
        EXPECT_EQ(e.subject(), where);
        EXPECT_EQ(e.description(),
            QStringLiteral("Invalid property value: ") + where
                + QStringLiteral(": it is 255 characters long; a season reads back at most 254"));
        EXPECT_EQ(readFileBytes(target), kept);
    }
}

TEST_F(ForeignSeasonTest, SourceOfAnotherSizeIsRefused)
{
    struct Case {
        const char* what;
        Convert converter;
        qsizetype size;
    };
    // Each single-format converter accepts exactly its own size, even if the length given belongs
    // to another supported format. Contents play no part, as the files hold only blanks.
    const std::vector<Case> cases {
        { "14336 one byte short", season::ConvertSeason14336, 14335 },
        { "14336 given 14288", season::ConvertSeason14336, 14288 },
        { "14288 one byte long", season::ConvertSeason14288, 14289 },
        { "9826 given 14336", season::ConvertSeason9826, 14336 },
        { "any, empty", season::convertForeignSeason, 0 },
        { "any, 9827", season::convertForeignSeason, 9827 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(source, QByteArray(c.size, ' '));
        // Number and description both need checking, so the exception is caught here. The failure
        // after the call is needed because a converter that returned normally would otherwise pass
        // these checks unnoticed.
        try {
            c.converter(source, target);
            ADD_FAILURE() << "converted";
        } catch (const harnix::RuntimeError& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.description(), QStringLiteral("This file is not supported by Gp2 Velmora."));
        }
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    // A missing source gives error 53, distinct from the 5 for a wrong size, so callers can tell
    // the two apart.
    EXPECT_EQ(errorOf([this] { season::ConvertSeason14336(dir.filePath(QStringLiteral("missing.set")), target); }), 53);
}

TEST_F(ForeignSeasonTest, ConvertForeignSeasonTakesTheConverterOfTheLength)
{
    ForeignSeasonImage a = season14336Image();
    a.putPrefixed(1, 256, "From14336");
    ForeignSeasonImage b = season14288Image();
    b.putPadded(1, 240, 30, "From14288");
    ForeignSeasonImage c = season9826Image();
    c.putPadded(1, 0, 22, "From9826");
    for (const ForeignSeasonImage* image : { &a, &b, &c }) {
        convert(*image, season::convertForeignSeason);
        // Each name ends in the length of its own image, so the expected text comes from the size:
        // 14336 bytes must give "From14336". The wrong converter would refuse the file or read the
        // name from another offset.
        EXPECT_EQ(value(1, "Name"), QStringLiteral("From") + QString::number(image->bytes().size()));
        QFile::remove(target);
    }
}

TEST_F(ForeignSeasonTest, OpeningAForeignSeasonConvertsItIntoAnUntitledWorkingCopy)
{
    const QString programDir = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(programDir);
    season::SeasonDocument document(programDir);
    // Has to come before ShowFiles: it is this registration that connects the document to the
    // foreign converters.
    season::registerForeignSeasons(document);
    ForeignSeasonImage image = season14288Image();
    image.putPadded(1, 240, 30, "Monza");
    writeFileBytes(source, image.bytes());

    // Stops the test on failure, since the checks after it look at the working copy that only a
    // successful conversion makes. The document is untitled because its file lies in the program's
    // File folder, not at the source path.
    ASSERT_EQ(document.ShowFiles(source), season::SeasonDocument::OpenResult::Converted);
    EXPECT_TRUE(document.isUntitled());
    const QFileInfo copy(document.workingCopy());
    EXPECT_EQ(copy.absolutePath(), QDir(programDir).filePath(QStringLiteral("File")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{2,4}tmp\\.vls$")).match(copy.fileName()).hasMatch())
        << copy.fileName().toStdString();
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), document.workingCopy()),
        QStringLiteral("Monza"));

    // Blanks of a length no converter takes: the same path that was converted before must now be
    // reported as not supported, through the return value and not by an exception.
    writeFileBytes(source, QByteArray(100, ' '));
    EXPECT_EQ(document.ShowFiles(source), season::SeasonDocument::OpenResult::NotSupported);
}

} // namespace

} // namespace velmora::test
