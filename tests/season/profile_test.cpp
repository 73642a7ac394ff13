/*
 * Checks reading and writing of INI-style season files, both through file paths and on byte images
 * in memory. Writing one value at a time is the yardstick: the batch functions must give the same
 * bytes, and batch lookups the same answers, as single calls. One run of awkward values and one
 * list of starting contents serve these comparisons for images and files alike. Other tests make
 * writes fail, by read-only files, bad paths or a full disk, and check that the old content
 * survives. The last one changes a file from outside to check that reads do not return stale
 * values.
 */
#include "season/profile.h"

#include "harnix/text_codec.h"

#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Works on one file in a temporary folder of its own. The file is absent until write() or a save
// creates it, which the tests for missing files depend on.
class ProfileFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("season.vls"));

    void write(const QByteArray& bytes) { writeFileBytes(path, bytes); }
    QByteArray bytes() const { return readFileBytes(path); }
};

// Reading never reports an error for something absent: a missing file, section or key gives the
// same empty text as a key with no value.
TEST_F(ProfileFile, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), path), QString());
    write("[Track 1]\r\nName=Monza\r\n");
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 2"), QStringLiteral("Name"), path), QString());
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Country"), path), QString());
}

// Both section and key names match whatever their case, and blanks around the name and the value
// are dropped. The value of 300 characters comes back as its first 254.
TEST_F(ProfileFile, NamesMatchWithoutCaseAndValuesAreTrimmedAndCut)
{
    const QByteArray longValue(300, 'x');
    write("[Track 1]\r\n  name  =  Monza Park  \r\n[MISC]\r\nExePath=" + longValue + "\r\n");
    EXPECT_EQ(
        season::GetIniValue(QStringLiteral("track 1"), QStringLiteral("NAME"), path), QStringLiteral("Monza Park"));
    EXPECT_EQ(
        season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("EXEPath"), path), QString(254, QLatin1Char('x')));
}

TEST_F(ProfileFile, WritesReplaceInPlaceAndAppendAtTheEndOfTheSection)
{
    write("; kept comment\r\n[Track 1]\r\nTPath=a.dat\r\nName=Old\r\n\r\n[Track 2]\r\nTPath=b.dat\r\n");
    // NAME finds the existing Name line and replaces only its value, so the spelling already in
    // the file stays.
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("NAME"), QStringLiteral("New"), path);
    // A new key goes after the last key of its section, above the blank line that separates it
    // from the next one. An empty value, as in the write after this, still produces a "Name="
    // line.
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("RDriver"), QStringLiteral("Senna"), path);
    season::SaveIniValue(QStringLiteral("Track 2"), QStringLiteral("Name"), QString(), path);
    EXPECT_EQ(bytes(),
        QByteArray("; kept comment\r\n[Track 1]\r\nTPath=a.dat\r\nName=New\r\nRDriver=Senna\r\n\r\n"
                   "[Track 2]\r\nTPath=b.dat\r\nName=\r\n"));
}

TEST_F(ProfileFile, MissingSectionAndMissingFileAreCreated)
{
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), QStringLiteral("x"), path);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nTPath=x\r\n"));
    write("[Track 1]\r\nTPath=x"); // no final line break
    // The file ends without a line break, so one has to be added before the new section, or
    // "[Misc]" would become part of TPath's value. Laps then has to go into the first section,
    // above [Misc], not at the end of the file.
    season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), QStringLiteral("1994"), path);
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Laps"), QStringLiteral("3"), path);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nTPath=x\r\nLaps=3\r\n[Misc]\r\nYear=1994\r\n"));
}

TEST_F(ProfileFile, TextsAreWindows1252AndLineBreaksCannotStartAKey)
{
    // Windows-1252 has one byte for each of these characters, FC for ü and 80 for the euro sign;
    // Latin-1 would have no place for the euro.
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("Nürburgring \u20AC"), path);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nName=N\xFCrburgring \x80\r\n"));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), path),
        QStringLiteral("Nürburgring \u20AC"));

    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("a\r\nTPath=evil"), path);
    // Written as it stands, the line break would put "TPath=evil" on a line of its own and create
    // a key. Reading TPath must therefore find nothing.
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), path), QString());
}

TEST_F(ProfileFile, AFailedWriteLeavesTheFileAsItWas)
{
    write("[Track 1]\r\nName=Old\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("New"), path));
    // Write permission is given back so that the temporary folder can be cleared on platforms
    // where a read-only file cannot be deleted.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nName=Old\r\n"));
}

// The checked write says what happened; the window's write only that it failed.
TEST_F(ProfileFile, TheCheckedWriteNamesTheFailure)
{
    write("[Misc]\r\nYear=1998\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const QString folder = dir.filePath(QStringLiteral("folder.vls"));
    QDir().mkpath(folder);
    struct Case {
        QString file;
        int error;
    };
    // Three ways to fail, each with its own number: a read-only file, a folder in the file's
    // place, and a parent folder that does not exist. SaveIniValue returns false for all three and
    // loses the difference.
    const std::vector<Case> cases = {
        { path, 70 },
        { folder, 75 },
        { dir.filePath(QStringLiteral("missing/season.vls")), 76 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_FALSE(
            season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Foo"), QStringLiteral("small"), c.file));
        EXPECT_EQ(errorOf([&] {
            season::saveIniValueOrThrow(QStringLiteral("Misc"), QStringLiteral("Foo"), QStringLiteral("small"), c.file);
        }),
            c.error);
    }
    EXPECT_EQ(bytes(), QByteArray("[Misc]\r\nYear=1998\r\n"));
    // A failed write must not create the missing parent folder on the way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// On a full disk a buffered write once reported success and left the season empty.
TEST(ProfileFullDisk, ASeasonOnAFullDiskKeepsItsContent)
{
    FullFileSystem disk;
    // Such a disk cannot be set up everywhere, so the test is skipped with the reason instead of
    // failing.
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString season = disk.path() + QStringLiteral("/s.vls");
    QByteArray original("[Track 1]\r\nName=Monza\r\n");
    original += QByteArray(3777 - original.size(), 'x');
    // The season has to be written before the disk is filled, as there is no room afterwards. It
    // is padded to 3777 bytes with text that has no line break.
    writeFileBytes(season, original);
    disk.fill();

    EXPECT_FALSE(season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Foo"), QStringLiteral("small"), season));
    EXPECT_FALSE(season::saveIniValues({ { "Misc", "A", "1" }, { "Misc", "B", "2" } }, season));
    EXPECT_EQ(errorOf([&] {
        season::saveIniValueOrThrow(QStringLiteral("Misc"), QStringLiteral("Foo"), QStringLiteral("small"), season);
    }),
        61);
    // Single, batch and checked writes have all failed by now, and none may have cut the season
    // short.
    EXPECT_EQ(readFileBytes(season), original);
    // Hidden files are listed too, so a temporary file left by a failed write would show up. The
    // filler is the one used to take up the space.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList { ".filler", "s.vls" }));
}

// Each of these leads a write down another rule: replace, append to a section, add a section,
// blank lines closing a section, a file without a last line break, names that read as sections.
const QList<season::IniValue> kValueRun {
    { "Track 1", "Name", "Monza" },
    { "track 1", "NAME", "Imola\r\nTPath=x" },
    { "Track 1", "Country", "" },
    { "Track 2", "Name", "N\u00FCrburgring \u20AC" },
    { "Misc", "Year", "1998" },
    { " Track 3 ", " Laps ", "  7  " },
    { "Track 1", "[a", "]" },
    { "Track 1", "After", "x" },
    { "Track 1", "[Track 4]", "v" },
    { "Track 4", "K", "w" },
    { "Track 1", "a\nb", "c" },
    { "Track 1", "b", "d" },
    { "a\r\nb", "k", "v" },
    { "a\r\nb", "k", "v2" },
    { "a]b", "k", "v" },
    { "a]b", "k", "v2" },
    { "", "", "" },
    { "Track 1", "Last", "y" },
};

// Earlier contents in every line break style, with and without a last one.
const char* const kContents[] = {
    "",
    "[Track 1]\r\n",
    "[Track 1]\r\nTPath=x",
    "; comment\r\n[Track 1]\r\nName=Old\r\n\r\n\r\n[Misc]\r\nYear=1997",
    "[track 1]\n  name  = old \n\n[Track 2]\nName=b\n",
    "\r\r\n[Track 1]\rName=a\r[Track 2]\r",
    "[Track 1]\r\n[Track 1]\r\nName=second\r\n",
    "[Track 1]\r\n[a=b\r\nCountry=c\r\n",
    "no section\r\nName=x",
    "[Track 2]",
};

TEST(ProfileImage, WritingAllAtOnceGivesWhatWritingOneByOneGives)
{
    for (const char* content : kContents) {
        QByteArray oneByOne = content;
        // Compares after every prefix of the run, from no values, where the content must come back
        // unchanged, to all 18. The trace gives the number of values, so the first failing count
        // points at the value that made the two ways part.
        for (qsizetype n = 0; n <= kValueRun.size(); ++n) {
            SCOPED_TRACE(testing::Message() << '"' << content << "\" after " << n << " values");
            EXPECT_EQ(profileWriteAll(content, kValueRun.first(n)), oneByOne);
            // The loop runs once more than there are values, so the last round only compares and
            // must not fetch another one.
            if (n < kValueRun.size()) {
                const season::IniValue& v = kValueRun.at(n);
                // profileWrite works on bytes while the run holds Unicode texts, so each part is
                // encoded first, as it must be for the file.
                oneByOne = season::profileWrite(oneByOne, harnix::toWindows1252(v.section),
                    harnix::toWindows1252(v.key), harnix::toWindows1252(v.value));
            }
        }
    }
}

// Reading several keys of a section, or of several sections, at once finds what reading them one
// by one finds.
TEST(ProfileImage, LookingUpSeveralKeysGivesWhatLookingUpEachGives)
{
    // The names include other case, outer blanks, an empty key and one starting with a bracket,
    // besides names that are absent. All lookups have to normalise and reject them alike.
    const QList<QByteArray> keys { "Name", "name ", "TPath", "Country", "Missing", "", "[a" };
    const QList<QByteArray> sections { "Track 1", " track 2", "Misc", "a]b", "None" };
    for (const char* content : kContents) {
        const QByteArray image = profileWriteAll(content, kValueRun);
        // The found flags are compared as well as the values, because an empty value and a missing
        // key both read as an empty text.
        QList<QList<bool>> allFound;
        const QList<QList<QByteArray>> all = season::profileLookupSections(image, sections, keys, &allFound);
        // Sizes are asserted, not just expected, since the loops below index these lists and would
        // run past the end of a short one.
        ASSERT_EQ(all.size(), sections.size());
        ASSERT_EQ(allFound.size(), sections.size());
        for (qsizetype s = 0; s < sections.size(); ++s) {
            const QByteArray& section = sections[s];
            SCOPED_TRACE(testing::Message() << '"' << content << "\" [" << section.constData() << ']');
            QList<bool> found;
            const QList<QByteArray> values = season::profileLookupKeys(image, section, keys, &found);
            ASSERT_EQ(values.size(), keys.size());
            ASSERT_EQ(found.size(), keys.size());
            for (qsizetype k = 0; k < keys.size(); ++k) {
                bool one = false;
                EXPECT_EQ(values[k], season::profileLookup(image, section, keys[k], &one)) << keys[k].constData();
                EXPECT_EQ(found[k], one) << keys[k].constData();
            }
            // The section-wide results were just checked against single lookups, so comparing
            // whole lists here ties the third function to the same yardstick.
            EXPECT_EQ(all[s], values);
            EXPECT_EQ(allFound[s], found);
        }
    }
}

TEST_F(ProfileFile, SavingAllAtOnceGivesWhatSavingOneByOneGives)
{
    const QString oneByOne = dir.filePath(QStringLiteral("one.vls"));
    for (const char* content : kContents) {
        SCOPED_TRACE(content);
        write(content);
        // Both files are reset to the same content for each round, so a difference can come only
        // from the way of saving. Unlike the image test, this also covers reading and writing the
        // file itself.
        writeFileBytes(oneByOne, content);
        saveIniValues(kValueRun, path);
        for (const season::IniValue& v : kValueRun)
            season::SaveIniValue(v.section, v.key, v.value, oneByOne);
        EXPECT_EQ(bytes(), readFileBytes(oneByOne));
    }

    // No file yet: created as one value after another would create it; no values: none made.
    QFile::remove(path);
    QFile::remove(oneByOne);
    saveIniValues(kValueRun, path);
    for (const season::IniValue& v : kValueRun)
        season::SaveIniValue(v.section, v.key, v.value, oneByOne);
    EXPECT_EQ(bytes(), readFileBytes(oneByOne));
    const QString untouched = dir.filePath(QStringLiteral("none.vls"));
    // With no values there is nothing to save, so not even an empty file may appear.
    season::saveIniValues({}, untouched);
    EXPECT_FALSE(QFile::exists(untouched));
}

// The batch must fail as a whole: not one of its values may reach a file that cannot be written.
TEST_F(ProfileFile, SavingAllAtOnceLeavesAReadOnlyFileAsItWas)
{
    write("[Track 1]\r\nName=Old\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    saveIniValues(kValueRun, path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nName=Old\r\n"));
}

// Reads come from a parse of the file kept while the file is as it was; any change by someone
// else (a replaced file, a rewrite in place, another size) is read afresh.
TEST_F(ProfileFile, ReadsFollowChangesMadeBehindOurBack)
{
    writeFileBytes(path, "[Track 1]\r\nName=Monza\r\n");
    // This first read matters beyond its check: it fills the kept parse that the later changes
    // have to make invalid.
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), path), QStringLiteral("Monza"));

    // Replaced by another program: same size, a new file.
    QFile::remove(path);
    writeFileBytes(path, "[Track 1]\r\nName=Imola\r\n");
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), path), QStringLiteral("Imola"));

    // Rewritten in place, same size: its modification time tells.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // "[Track 1]" with its line break takes 11 bytes and "Name=" 5, so the value starts at 16.
        // "Spa" with two blanks covers the five letters of Imola and keeps the size, and the
        // blanks are trimmed on reading.
        file.seek(16); // after "Name="
        file.write("Spa  ");
        file.close();
        // Reopened because closing flushes the write, which could set the time anew. The time is
        // moved five seconds ahead since a rewrite this soon after the last one may get the same
        // timestamp on a coarse clock.
        file.open(QIODevice::ReadWrite);
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), path), QStringLiteral("Spa"));

    // Grown by appending.
    {
        // The block ends the file's life before the next read; until then the appended line may
        // still sit in the buffer.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("Laps=44\r\n");
    }
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Laps"), path), QStringLiteral("44"));

    // Our own writes are read back at once; a removed file reads empty.
    ASSERT_TRUE(season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Laps"), QStringLiteral("45"), path));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Laps"), path), QStringLiteral("45"));
    // The kept parse still has Laps=45 from the read before, so an empty result shows that a
    // vanished file is noticed too.
    QFile::remove(path);
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Laps"), path), QString());
}

} // namespace

} // namespace velmora::test
