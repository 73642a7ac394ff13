/*
 * Follows a season from file to working copy and back. Opening or creating a season makes a
 * scratch copy, edits go to that copy, and Save or saveAs writes it over the document. The tests
 * drive one SeasonDocument through these steps, then compare file bytes, paths and names. Much of
 * the work is in the failures: after a refused open, a failed conversion or a save that cannot be
 * written, the previous working copy and the document on disk must be as they were.
 */
#include "season/season_document.h"

#include "harnix/runtime_error.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>

#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The section that marks a season comes first, so this text passes the mark test; tests that need
// a refusal use other contents.
const QByteArray kSeason = "[Track 1]\r\nTPath=/tracks/a.dat\r\nName=Alpha\r\n[Misc]\r\nYear=2001\r\n";

class Document : public ::testing::Test {
protected:
    TestProgramDir programDir;
    QTemporaryDir dir;
    // Needs the path of programDir, which therefore has to be declared above it.
    season::SeasonDocument doc { programDir.path() };

    QString fileDir() const { return programDir.file(QStringLiteral("File")); }
    QString place(const QString& name, const QByteArray& content) const
    {
        QString path = dir.filePath(name);
        writeFileBytes(path, content);
        return path;
    }
    // Hidden and system files are listed too, so that a leftover cannot escape the checks on the
    // folder's contents.
    QStringList filesInFileDir() const { return QDir(fileDir()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    // Accepts velm0.lda to velm499.lda directly in the File folder. The pattern rules out leading
    // zeros, as in velm07.lda, but lets numbers up to 999 through; the comparison with 500 then
    // rejects velm500.lda and above.
    bool isVelmWorkingCopy(const QString& path) const
    {
        static const QRegularExpression name(QStringLiteral("^velm(0|[1-9][0-9]{0,2})\\.lda$"));
        const QFileInfo info(path);
        const auto match = name.match(info.fileName());
        return info.absolutePath() == fileDir() && match.hasMatch() && match.captured(1).toInt() < 500;
    }
    // A state to compare before and after an operation that must change nothing.
    struct State {
        QString workingCopy, documentPath, documentName;
        QByteArray content;
        bool operator==(const State&) const = default;
    };
    // Reads the file's bytes along with the names, so two states are equal only if the working
    // copy on disk is untouched as well.
    State state() const
    {
        return { doc.workingCopy(), doc.documentPath(), doc.documentName(), readFileBytes(doc.workingCopy()) };
    }
};

TEST_F(Document, NewWorkingCopyIsAFreshUntitledCopyOfTheTemplate)
{
    ASSERT_FALSE(QFileInfo::exists(fileDir())); // made on demand
    doc.NewWorkingCopy();
    const QString first = doc.workingCopy();
    EXPECT_TRUE(isVelmWorkingCopy(first)) << first.toStdString();
    EXPECT_EQ(readFileBytes(first), readFileBytes(programDir.file(QStringLiteral("Mall.lda"))));

    doc.ShowFiles(place(QStringLiteral("a.vls"), kSeason));
    // Marks all slots as taken, so that the check below can tell whether NewWorkingCopy resets
    // them.
    doc.slotOccupied.fill(true);
    doc.NewWorkingCopy();
    EXPECT_TRUE(doc.isUntitled());
    EXPECT_EQ(doc.documentPath(), QString());
    EXPECT_EQ(doc.slotOccupied, (std::array<bool, 16> {}));
    EXPECT_TRUE(isVelmWorkingCopy(doc.workingCopy()));
    EXPECT_EQ(filesInFileDir(), QStringList { QFileInfo(doc.workingCopy()).fileName() }); // one working copy at a time
}

TEST_F(Document, AnUneditedSeasonFromTheTemplateOpensAgainAfterSaving)
{
    for (const bool withTemplate : { true, false }) {
        SCOPED_TRACE(withTemplate ? "template" : "no template");
        // The second pass runs without Mall.lda; a new season must still come out as one that can
        // be opened again.
        if (!withTemplate)
            QFile::remove(programDir.file(QStringLiteral("Mall.lda")));
        doc.NewWorkingCopy();
        // Writes [Misc] into a season that may have no sections of its own. If [Misc] ended up in
        // front of [Track 1], the mark would lie too far back and the saved file would be refused.
        SaveMiscData(season::MiscSettings {}, doc.workingCopy()); // the write-back before saving
        const QString saved = dir.filePath(withTemplate ? QStringLiteral("t.vls") : QStringLiteral("n.vls"));
        doc.saveAs(saved);
        EXPECT_TRUE(readFileBytes(saved).startsWith("[Track 1]"));
        EXPECT_EQ(doc.ShowFiles(saved), season::SeasonDocument::OpenResult::Season);
    }
}

TEST_F(Document, ATemplateWithoutMiscLeavesTheMiscSettingsAlone)
{
    writeFileBytes(programDir.file(QStringLiteral("Mall.lda")), "[Track 1]\r\nTPath=\r\n");
    doc.NewWorkingCopy();
    season::MiscSettings settings;
    // Both values are set by hand, so a load that filled in something for the missing keys would
    // show.
    settings.year = 2010;
    settings.weight = 900;
    season::MiscSettings expected = settings;
    expected.aids.clear(); // "" leaves the aids display as it is
    LoadMiscData(doc.workingCopy(), settings);
    EXPECT_EQ(settings, expected);
}

TEST_F(Document, TheSeasonMarkMustLieWithinTheFirst20Bytes)
{
    struct Case {
        const char* what;
        QByteArray content;
        bool season;
    };
    // The mark has 9 characters. After 11 blanks it ends exactly at byte 20 and counts; after 12
    // it ends at byte 21 and does not. In the "other section first" case 19 bytes come before it.
    const std::vector<Case> cases = {
        { "first line", "[Track 1]\r\nTPath=\r\n", true },
        { "after a blank line", "\r\n[Track 1]\r\nTPath=\r\n", true },
        { "ends at byte 20", QByteArray(11, ' ') + "[Track 1]\r\n", true },
        { "crosses byte 20", QByteArray(12, ' ') + "[Track 1]\r\n", false },
        { "other section first", "[Misc]\r\nYear=1994\r\n[Track 1]\r\n", false },
        { "empty", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(season::SeasonDocument::isSeasonDocument(place(QStringLiteral("s.vls"), c.content)), c.season);
    }
    // A missing file is answered with false and raises no error.
    EXPECT_FALSE(season::SeasonDocument::isSeasonDocument(dir.filePath(QStringLiteral("missing.vls"))));
}

// Nothing that is not a season ever replaces the user's season: not a missing working copy (another
// running copy once emptied the shared folder) nor one that lacks [Track 1].
TEST_F(Document, SaveRefusesAMissingOrDamagedWorkingCopy)
{
    const QString season = place(QStringLiteral("Mine.vls"), kSeason);
    ASSERT_EQ(doc.ShowFiles(season), season::SeasonDocument::OpenResult::Season);
    struct Case {
        const char* what;
        std::function<void()> damage;
        int error;
    };
    // The order matters little to the opened document: the first case deletes the working copy and
    // the second writes a damaged one at the same path, so one ShowFiles serves both.
    const std::vector<Case> cases = {
        { "missing", [&] { QFile::remove(doc.workingCopy()); }, 53 },
        { "no season", [&] { writeFileBytes(doc.workingCopy(), "[Misc]\r\nYear=1\r\n[Player]\r\n"); }, 75 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        EXPECT_EQ(errorOf([&] { doc.Save(); }), c.error);
        // Checked after each refusal, since the error alone does not prove that the document was
        // left alone.
        EXPECT_EQ(readFileBytes(season), kSeason);
    }
}

TEST_F(Document, OpeningASeasonDocumentMakesItTheDocument)
{
    doc.NewWorkingCopy();
    const QString template_ = doc.workingCopy();
    // The leading blank line moves the mark to bytes 3 to 11, still within the limit, and must
    // reach the working copy unaltered.
    const QString file = place(QStringLiteral("Alpha.vls"), "\r\n" + kSeason);
    EXPECT_EQ(doc.ShowFiles(file), season::SeasonDocument::OpenResult::Season);
    EXPECT_EQ(doc.documentPath(), file);
    EXPECT_EQ(doc.documentName(), QStringLiteral("Alpha.vls"));
    EXPECT_TRUE(isVelmWorkingCopy(doc.workingCopy()));
    EXPECT_EQ(readFileBytes(doc.workingCopy()), "\r\n" + kSeason);
    // The copy made from the template is replaced, not kept beside the new one.
    EXPECT_FALSE(QFileInfo::exists(template_));
}

TEST_F(Document, ForeignSeasonsAreConvertedByTheirExactSize)
{
    struct Case {
        qint64 size;
        std::vector<qint64> registered;
        bool converted;
    };
    // A size counts only if a converter is registered for exactly that number: 9826 fails when
    // only 14336 is registered, and 9825 and 14337 fail by one byte.
    const std::vector<Case> cases = {
        { 14336, {}, false },
        { 14336, { 14336, 14288, 9826 }, true },
        { 14288, { 14336, 14288, 9826 }, true },
        { 9826, { 14336, 14288, 9826 }, true },
        { 9826, { 14336 }, false },
        { 9825, { 14336, 14288, 9826 }, false },
        { 14337, { 14336, 14288, 9826 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Converters stay with the document they were set on, so each case needs a fresh one to
        // start with none registered.
        season::SeasonDocument d(programDir.path());
        d.ShowFiles(place(QStringLiteral("open.vls"), kSeason));
        const State before { d.workingCopy(), d.documentPath(), d.documentName(), readFileBytes(d.workingCopy()) };

        std::vector<std::pair<QString, QString>> calls;
        for (const qint64 size : c.registered) {
            d.setConverter(size, [&calls](const QString& foreign, const QString& output) {
                // Records both paths, to check later that just one converter ran and where it was
                // told to write.
                calls.emplace_back(foreign, output);
                season::SaveIniValue(
                    QStringLiteral("Track 1"), QStringLiteral("TPath"), QStringLiteral("conv.dat"), output);
            });
        }
        // The content is only the letter x, so it has no season mark and the size alone decides.
        const QString foreign = place(QStringLiteral("foreign.set"), QByteArray(c.size, 'x'));
        std::set<QString> expectedNames;
        // Builds the name expected for the converted file from the minute and second without
        // padding: at minute 9, second 5 it is "95tmp.vls".
        const auto tmpName = [] {
            const QTime now = QTime::currentTime();
            return QString::number(now.minute()) + QString::number(now.second()) + QStringLiteral("tmp.vls");
        };
        // The clock may tick during ShowFiles, so the names from just before and just after the
        // call are both accepted.
        expectedNames.insert(tmpName());
        const auto result = d.ShowFiles(foreign);
        expectedNames.insert(tmpName());

        if (!c.converted) {
            EXPECT_EQ(result, season::SeasonDocument::OpenResult::NotSupported);
            EXPECT_TRUE(calls.empty());
            const State after { d.workingCopy(), d.documentPath(), d.documentName(), readFileBytes(d.workingCopy()) };
            // A refused file must leave the open season in place, including the bytes of its
            // working copy.
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(result, season::SeasonDocument::OpenResult::Converted);
        ASSERT_EQ(calls.size(), 1U);
        EXPECT_EQ(calls[0].first, foreign);
        EXPECT_EQ(QFileInfo(calls[0].second).absolutePath(), fileDir());
        EXPECT_EQ(expectedNames.count(QFileInfo(calls[0].second).fileName()), 1U) << calls[0].second.toStdString();
        // The converter's output is itself the new working copy. The season is untitled because
        // the foreign file must not be saved over.
        EXPECT_EQ(d.workingCopy(), calls[0].second);
        EXPECT_TRUE(d.isUntitled());
        EXPECT_EQ(d.documentPath(), QString());
        EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), d.workingCopy()),
            QStringLiteral("conv.dat"));
        EXPECT_FALSE(QFileInfo::exists(before.workingCopy));
        // All cases share one program folder, so the converted file is cleared away before the
        // next case.
        d.cleanUp();
    }
}

TEST_F(Document, AFailedConversionChangesNothing)
{
    doc.ShowFiles(place(QStringLiteral("open.vls"), kSeason));
    const State before = state();
    // Writes part of a season before raising, so there is a half-made output file to get rid of.
    doc.setConverter(9826, [](const QString&, const QString& output) {
        season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), QStringLiteral("half"), output);
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    });
    // The converter's own error passes through ShowFiles to the caller.
    EXPECT_THROW(doc.ShowFiles(place(QStringLiteral("bad.set"), QByteArray(9826, '\0'))), harnix::RuntimeError);
    EXPECT_EQ(state(), before);
    // Only the old working copy may remain; the half-written output has to be deleted.
    EXPECT_EQ(filesInFileDir(), QStringList { QFileInfo(doc.workingCopy()).fileName() });
}

TEST_F(Document, OpeningAMissingFileRaisesAndChangesNothing)
{
    doc.ShowFiles(place(QStringLiteral("open.vls"), kSeason));
    const State before = state();
    try {
        doc.ShowFiles(dir.filePath(QStringLiteral("gone.vls")));
        // Reached only if ShowFiles returns. FAIL leaves the test at once, so the later checks do
        // not run on a wrong state.
        FAIL() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_THROW(doc.OpenCommandFile(dir.filePath(QStringLiteral("gone.vls"))), harnix::RuntimeError);
    // One comparison covers both failed opens, since neither may change anything.
    EXPECT_EQ(state(), before);
}

TEST_F(Document, ADocumentThatCannotBeCopiedStaysUnopened)
{
    // A plain file takes the place of the File folder, so the folder cannot be created and both
    // ways of opening fail at the copy.
    writeFileBytes(fileDir(), "not a folder"); // no working copy can be made
    const QString file = place(QStringLiteral("a.vls"), kSeason);
    EXPECT_THROW(doc.ShowFiles(file), harnix::RuntimeError);
    EXPECT_THROW(doc.OpenCommandFile(file), harnix::RuntimeError);
    // Named with no working copy, a later Save would put an empty season over the document.
    EXPECT_TRUE(doc.isUntitled());
    EXPECT_EQ(doc.workingCopy(), QString());
}

TEST_F(Document, TheCommandLineSeasonIsCopiedWithoutTheMarkTest)
{
    // There is no [Track 1] in this file, so ShowFiles would refuse it, while OpenCommandFile
    // copies it and takes its name.
    const QString file = place(QStringLiteral("cmd.vls"), "[Misc]\r\nYear=2000\r\n");
    doc.OpenCommandFile(file);
    EXPECT_EQ(doc.documentPath(), file);
    EXPECT_EQ(doc.documentName(), QStringLiteral("cmd.vls"));
    EXPECT_TRUE(isVelmWorkingCopy(doc.workingCopy()));
    EXPECT_EQ(readFileBytes(doc.workingCopy()), readFileBytes(file));
}

TEST_F(Document, SaveCopiesTheWorkingCopyOverTheDocument)
{
    EXPECT_THROW(doc.Save(), harnix::RuntimeError); // untitled: the caller asks for a name first
    const QString file = place(QStringLiteral("a.vls"), kSeason);
    doc.ShowFiles(file);
    season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("Beta"), doc.workingCopy());
    doc.Save();
    // After Save the document equals the working copy byte for byte, not just in the edited value.
    EXPECT_EQ(readFileBytes(file), readFileBytes(doc.workingCopy()));
    EXPECT_EQ(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), file), QStringLiteral("Beta"));

    const QString other = dir.filePath(QStringLiteral("b.vls"));
    doc.saveAs(other);
    EXPECT_EQ(doc.documentPath(), other);
    EXPECT_EQ(doc.documentName(), QStringLiteral("b.vls"));
    // Nothing was edited between the two saves, so both documents hold the same bytes.
    EXPECT_EQ(readFileBytes(other), readFileBytes(file));
}

TEST_F(Document, AFailedSaveRaisesAndLeavesTheOldDocumentWhole)
{
    struct Case {
        const char* what;
        std::function<void(season::SeasonDocument&, const QString& document)> save;
        int number;
    };
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/b.vls"));
    // Each case expects its own number: 70 where the target is read-only and 76 where its folder
    // does not exist.
    const std::vector<Case> cases = {
        { "read-only document",
            [](season::SeasonDocument& d, const QString& document) {
                // Set after the document was opened, so opening works and only the write is
                // refused.
                QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
                d.Save();
            },
            70 },
        { "read-only target of Save As",
            [this](season::SeasonDocument& d, const QString&) {
                const QString target = place(QStringLiteral("ro.vls"), "old");
                QFile::setPermissions(target, QFileDevice::ReadOwner);
                d.saveAs(target);
            },
            70 },
        { "missing folder", [&missingFolder](season::SeasonDocument& d, const QString&) { d.saveAs(missingFolder); },
            76 },
        { "folder removed",
            [this](season::SeasonDocument& d, const QString&) {
                const QString sub = dir.filePath(QStringLiteral("sub"));
                QDir().mkpath(sub);
                // This first save succeeds and makes sub/c.vls the document. Removing the folder
                // afterwards means that the plain Save, not Save As, meets the missing path.
                d.saveAs(sub + QStringLiteral("/c.vls"));
                QDir(sub).removeRecursively();
                d.Save();
            },
            76 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString document = place(QStringLiteral("a.vls"), kSeason);
        QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        season::SeasonDocument d(programDir.path());
        d.ShowFiles(document);
        // The edit makes the working copy differ from the document; without it a save that went
        // through would leave the same bytes and go unnoticed.
        season::SaveIniValue(
            QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("Edited"), d.workingCopy());
        try {
            c.save(d, document);
            // Records the failure but goes on, unlike FAIL, so the permissions are still restored
            // below.
            ADD_FAILURE() << "no error";
        } catch (const harnix::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        EXPECT_EQ(readFileBytes(document), kSeason);
        // The next case writes a.vls again and needs it to be writable.
        QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    // The read-only target must keep its old content too, not only the document that was opened.
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("ro.vls"))), "old");
}

TEST_F(Document, SaveAsTakesTheNameEvenWhenTheCopyFails)
{
    doc.NewWorkingCopy();
    const QString target = dir.filePath(QStringLiteral("missing/x.vls"));
    // The name is taken before the copy is made and stays after the error, so documentPath gives
    // the path that could not be written.
    EXPECT_THROW(doc.saveAs(target), harnix::RuntimeError);
    EXPECT_EQ(doc.documentPath(), target);
    EXPECT_EQ(doc.documentName(), QStringLiteral("x.vls"));
}

TEST_F(Document, CleanUpEmptiesTheFileFolder)
{
    doc.NewWorkingCopy();
    doc.setConverter(14288, [](const QString&, const QString& output) {
        season::SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), QString(), output);
    });
    // The converted season replaces the first working copy, so the folder holds one file here; the
    // two written next make three.
    doc.ShowFiles(place(QStringLiteral("f.set"), QByteArray(14288, ' ')));
    writeFileBytes(fileDir() + QStringLiteral("/pitstop.tmp"), "x");
    // A hidden file checks that cleanUp does not pass over names that a plain listing leaves out.
    writeFileBytes(fileDir() + QStringLiteral("/.hidden"), "x");
    ASSERT_EQ(filesInFileDir().size(), 3);
    doc.cleanUp();
    EXPECT_EQ(filesInFileDir(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(doc.workingCopy()));
}

// The working copy is written plainly (it is scratch), so a copy that meets a full disk must still
// leave the old working copy in use and no part of the new one behind.
TEST(DocumentFullDisk, ACopyThatDoesNotFitKeepsTheOldWorkingCopy)
{
    // Declared first so that it is destroyed last, after the document that keeps its working copy
    // on it.
    FullFileSystem disk;
    // The small file system cannot be set up everywhere; the test is then skipped with the reason
    // and does not fail.
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    TestProgramDir programDir;
    QTemporaryDir outside;
    // The second argument puts the working copies on the small disk, not in the program folder;
    // the ASSERT on the path confirms it.
    season::SeasonDocument doc(programDir.path(), disk.path());
    doc.NewWorkingCopy();
    const QString before = doc.workingCopy();
    ASSERT_TRUE(before.startsWith(disk.path()));
    const QByteArray template_ = readFileBytes(before);

    // The source lies on another file system, so it can be written in full and only the copy runs
    // out of space.
    const QString big = outside.filePath(QStringLiteral("big.vls"));
    writeFileBytes(big, kSeason + QByteArray(256 * 1024, 'x'));
    // Filled only now, because the first working copy had to fit.
    disk.fill();
    // No error is expected from this call; the failed copy shows only in the old working copy
    // still being in use.
    doc.MakeTempFile(big);

    EXPECT_EQ(doc.workingCopy(), before);
    EXPECT_EQ(readFileBytes(before), template_);
    // Looks for any velm file, so a partly written new copy would appear as a second entry.
    EXPECT_EQ(QDir(disk.path()).entryList({ QStringLiteral("velm*") }, QDir::Files),
        QStringList { QFileInfo(before).fileName() });
}

} // namespace

} // namespace velmora::test
