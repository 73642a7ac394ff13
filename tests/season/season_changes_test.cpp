// Whether the open season differs from its document, and the write-back values it is compared with.
#include "season/season_document.h"

#include "harnix/runtime_error.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Edits go straight into the working copy file through setName, without telling doc.
// hasUnsavedChanges therefore has to find them by reading the file, which is what these tests rely
// on.
class Changes : public ::testing::Test {
protected:
    static inline const QByteArray kSeason
        = "[Track 1]\r\nTPath=/tracks/a.dat\r\nLaps=44\r\nName=Alpha\r\n[Misc]\r\nYear=2001\r\n";

    TestProgramDir programDir;
    QTemporaryDir dir;
    // Takes its program folder from programDir, so that member must be declared first.
    season::SeasonDocument doc { programDir.path() };

    QString place(const QString& name, const QByteArray& content) const
    {
        QString path = dir.filePath(name);
        writeFileBytes(path, content);
        return path;
    }
    void setName(int slot, const QString& name) const
    {
        season::SaveIniValue(season::slotSection(slot), QStringLiteral("Name"), name, doc.workingCopy());
    }
    QString name(int slot) const
    {
        return season::GetIniValue(season::slotSection(slot), QStringLiteral("Name"), doc.workingCopy());
    }
};

TEST_F(Changes, ASeasonIsUnchangedUntilItsWorkingCopyDiffers)
{
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    // Every way of getting a season that sets a baseline runs through the same steps below.
    const std::vector<Case> cases = {
        { "new from the template", [&] { doc.NewWorkingCopy(); } },
        { "opened", [&] { doc.ShowFiles(place(QStringLiteral("a.vls"), kSeason)); } },
        { "from the command line", [&] { doc.OpenCommandFile(place(QStringLiteral("b.vls"), kSeason)); } },
        { "copied in", [&] { doc.MakeTempFile(place(QStringLiteral("c.vls"), kSeason)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setName(1, QStringLiteral("Left over")); // the season before, if any, is changed
        c.open();
        EXPECT_FALSE(doc.hasUnsavedChanges());
        const QString before = name(1);
        setName(1, QStringLiteral("Edited"));
        EXPECT_TRUE(doc.hasUnsavedChanges());
        // Putting the old name back must clear the change, so the answer has to come from
        // comparing contents; a flag set on the first edit would stay true.
        setName(1, before);
        EXPECT_FALSE(doc.hasUnsavedChanges()); // the same season again
    }
}

TEST_F(Changes, SavingMakesTheSavedSeasonTheBaseline)
{
    const QString file = place(QStringLiteral("a.vls"), kSeason);
    doc.ShowFiles(file);
    setName(1, QStringLiteral("Beta"));
    ASSERT_TRUE(doc.hasUnsavedChanges());
    doc.Save();
    EXPECT_FALSE(doc.hasUnsavedChanges());

    setName(1, QStringLiteral("Gamma"));
    ASSERT_TRUE(doc.hasUnsavedChanges());
    // Save As moves the baseline to the new file. The first document keeps "Beta" from the earlier
    // Save, because "Gamma" goes only to other.vls.
    doc.saveAs(dir.filePath(QStringLiteral("other.vls")));
    EXPECT_FALSE(doc.hasUnsavedChanges());
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), file), QStringLiteral("Beta"));
}

TEST_F(Changes, AFailedSaveLeavesTheSeasonChanged)
{
    struct Case {
        const char* what;
        std::function<void(const QString& document)> save;
    };
    const std::vector<Case> cases = {
        { "read-only document",
            [&](const QString& document) {
                // The document is opened before it becomes read-only, so only the save can fail.
                QFile::setPermissions(document, QFileDevice::ReadOwner);
                doc.Save();
            } },
        { "Save As into a missing folder",
            [&](const QString&) { doc.saveAs(dir.filePath(QStringLiteral("no/such/x.vls"))); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString document = place(QStringLiteral("a.vls"), kSeason);
        QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        doc.ShowFiles(document);
        setName(1, QStringLiteral("Edited"));
        // Any error number will do here; what matters is that the save did raise one.
        EXPECT_NE(errorOf([&] { c.save(document); }), 0);
        // If a failed save moved the baseline, the edit would look saved although it is in no
        // document.
        EXPECT_TRUE(doc.hasUnsavedChanges());
        // Both cases use the same a.vls, so it must be writable again before the next pass places
        // it anew.
        QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A season with nothing to compare with is changed from the start, until it is saved.
TEST_F(Changes, ConvertedAndImportedSeasonsCountAsChanged)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        { "converted foreign season",
            [&] {
                // The converter is chosen by file size: 9826 here matches the 9826 blanks written
                // to f.set below.
                doc.setConverter(9826, [](const QString&, const QString& output) {
                    season::SaveIniValue(
                        QStringLiteral("Track 1"), QStringLiteral("TPath"), QStringLiteral("x.dat"), output);
                });
                // A failing ASSERT inside a lambda leaves only the lambda, so the checks in the
                // loop would still run.
                ASSERT_EQ(doc.ShowFiles(place(QStringLiteral("f.set"), QByteArray(9826, ' '))),
                    season::SeasonDocument::OpenResult::Converted);
            } },
        { "import into an opened season",
            [&] {
                doc.ShowFiles(place(QStringLiteral("a.vls"), kSeason));
                // The working copy still equals a.vls at this point. It counts as changed only
                // because makeUntitled drops the baseline.
                doc.makeUntitled();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // With no baseline there is nothing to compare, and the answer is "changed" whatever the
        // file holds.
        EXPECT_FALSE(doc.hasBaseline());
        EXPECT_TRUE(doc.hasUnsavedChanges());
        doc.saveAs(dir.filePath(QStringLiteral("saved.vls")));
        EXPECT_TRUE(doc.hasBaseline());
        EXPECT_FALSE(doc.hasUnsavedChanges());
    }
}

TEST_F(Changes, AFileThatIsNotASeasonLeavesTheStateAsItWas)
{
    const QString other = place(QStringLiteral("x.txt"), "hello");
    doc.ShowFiles(place(QStringLiteral("a.vls"), kSeason));
    // The refused open is tried twice, once on an unchanged season and once on an edited one,
    // since it must neither set a new baseline nor lose the pending edit.
    ASSERT_EQ(doc.ShowFiles(other), season::SeasonDocument::OpenResult::NotSupported);
    EXPECT_FALSE(doc.hasUnsavedChanges());
    setName(1, QStringLiteral("Edited"));
    ASSERT_EQ(doc.ShowFiles(other), season::SeasonDocument::OpenResult::NotSupported);
    EXPECT_TRUE(doc.hasUnsavedChanges());
}

TEST_F(Changes, AWorkingCopyThatCannotBeReadHoldsNothingToSave)
{
    EXPECT_FALSE(doc.hasUnsavedChanges()); // no season yet
    doc.ShowFiles(place(QStringLiteral("a.vls"), kSeason));
    setName(1, QStringLiteral("Edited"));
    QFile::remove(doc.workingCopy());
    // The edit is gone with the file, so reporting a change would offer to save something that no
    // longer exists.
    EXPECT_FALSE(doc.hasUnsavedChanges());
}

// The window's data that is not yet written back counts as written.
TEST_F(Changes, ValuesOnScreenCountAsWrittenBack)
{
    doc.ShowFiles(place(QStringLiteral("a.vls"), kSeason));
    season::SlotData shown = season::LoadTrackData(1, doc.workingCopy());
    // The values passed in are laid over the working copy for the comparison only. Equal values
    // give no change, and a typed name gives one.
    EXPECT_FALSE(doc.hasUnsavedChanges(trackDataValues(1, shown)));
    shown.name = QStringLiteral("Typed");
    EXPECT_TRUE(doc.hasUnsavedChanges(trackDataValues(1, shown)));
    // Without the values only the file counts, and the typed name was never written to it.
    EXPECT_FALSE(doc.hasUnsavedChanges());
}

// What a window loads of a season may differ from the file (missing keys, a short aids text, a value
// out of range); writing it back unchanged is no change of the user's.
TEST_F(Changes, TheSeasonAsAWindowLoadedItIsTheBaseline)
{
    doc.ShowFiles(place(QStringLiteral("a.vls"), "[Track 1]\r\nName=Alpha\r\n[Misc]\r\nYear=3000\r\nAids=1\r\n"));
    season::MiscSettings page;
    LoadMiscData(doc.workingCopy(), page);
    // Pads the text on the right: "1" becomes "1" followed by 34 zeros, which no longer equals the
    // text in the file.
    page.aids = page.aids.leftJustified(35, QLatin1Char('0')); // as the aids grid shows "1"
    const QList<season::IniValue> shown = miscDataValues(page);
    // Shows that the case is a real one: before markUnchanged, the loaded form does differ from
    // the baseline.
    ASSERT_TRUE(doc.hasUnsavedChanges(shown));

    // Takes the values as loaded for the new baseline, so from here only a difference from them
    // counts, such as the year set below.
    doc.markUnchanged(shown);
    EXPECT_FALSE(doc.hasUnsavedChanges(shown));
    page.year = 1999;
    EXPECT_TRUE(doc.hasUnsavedChanges(miscDataValues(page)));
}

// Leaving a slot writes what the page showed of it; when that is only how the program reads it, the
// season has not changed.
TEST_F(Changes, ASlotThatWasOnlyLookedAtIsNoChange)
{
    struct Case {
        const char* what;
        QByteArray slot; // the lines of [Track 2]
    };
    const std::vector<Case> cases = {
        { "empty slot of the template", QByteArray() },
        { "blank lap count", "TPath=\r\nLaps=\r\nName=\r\n" },
        { "lap count out of range", "TPath=/t/b.dat\r\nLaps=200\r\nName=Beta\r\n" },
        { "blanks around values", "TPath= /t/b.dat \r\nLaps= 40.7\r\nName=  Beta\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty slot text stands for the template case; the others get a season file with their
        // lines under [Track 2].
        if (c.slot.isEmpty())
            doc.NewWorkingCopy();
        else
            doc.ShowFiles(place(QStringLiteral("a.vls"), "[Track 1]\r\nName=A\r\n[Track 2]\r\n" + c.slot));
        const QByteArray before = readFileBytes(doc.workingCopy());
        // Loads the slot and stores it again with no edit, as leaving a slot does. This rewrites
        // the lines in the form the program reads them.
        SaveTrackData(2, season::LoadTrackData(2, doc.workingCopy()), doc.workingCopy());
        // If the bytes were equal, the next check would hold even for a plain byte comparison and
        // prove nothing about reading values.
        ASSERT_NE(readFileBytes(doc.workingCopy()), before); // the bytes did change
        EXPECT_FALSE(doc.hasUnsavedChanges());
        // A real edit must still show after the tolerant comparison; 50 has to differ from the lap
        // count that each case loads.
        season::SaveIniValue(
            QStringLiteral("Track 2"), QStringLiteral("Laps"), QStringLiteral("50"), doc.workingCopy());
        EXPECT_TRUE(doc.hasUnsavedChanges());
    }
}

// The values compared are the ones the write-back stores, and slots are read as LoadTrackData reads them.
TEST_F(Changes, WriteBackValuesMatchTheFileFunctions)
{
    const QString file = place(QStringLiteral("s.vls"), kSeason + "[Player]\r\nGrip=20\r\n");
    // Taken before the two saves, so that the same values can be applied to it in memory.
    const QByteArray image = readFileBytes(file);
    season::SlotData slot = season::LoadTrackData(1, file);
    slot.name = QStringLiteral("Näme"); // one byte in Windows-1252
    slot.bPic = QStringLiteral("/pics/b.bmp");
    season::MiscSettings misc;
    misc.grip = 321;
    misc.aids = QStringLiteral("101");

    SaveTrackData(1, slot, file);
    SaveMiscData(misc, file);
    // The in-memory write must give the same bytes as the two file saves, with the slot values
    // first and the misc values after them, as above. Otherwise values on screen would be compared
    // in a form that no save produces.
    EXPECT_EQ(profileWriteAll(image, trackDataValues(1, slot) + miscDataValues(misc)), readFileBytes(file));

    const QByteArray written = readFileBytes(file);
    const auto all = season::allTrackDataOf(written);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        const std::optional<season::SlotData> read = season::trackDataOf(n, written);
        // Slots count from 1 and the array from 0, so slot 1 is all[0] and slot 16 is all[15].
        EXPECT_EQ(all[static_cast<std::size_t>(n - 1)], read);
        // The file has only [Track 1], so slots 2 to 16 must come back as nullopt and not as slots
        // with default values.
        if (n >= 2) {
            EXPECT_FALSE(read.has_value());
            continue;
        }
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, season::LoadTrackData(n, file));
    }
}

} // namespace

} // namespace velmora::test
