/*
 * Checks how names in any letter case, with either kind of slash, are matched to the files on
 * disk, and how the answers stay right while folder listings are shared. Temporary game folders
 * are filled with small files, and resolveGamePath is asked for names that differ in case from
 * what is there. While a GameFolderListings object is alive, the lookups of one operation share
 * their listings; the same question asked with no such object alive gives the reference answer.
 * The last test turns to isSafeRelativeGameName, which gets a name and no folder.
 */
#include "game/game_paths.h"
#include "harnix/atomic_file.h"

#include "support/directory_listings.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

namespace {

TEST(GamePaths, ComponentsMatchWhatExistsInAnyCase)
{
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    const QString dir = game.path();
    writeFileBytes(dir + "/GP2.EXE", "x");
    writeFileBytes(dir + "/circuits/f1ct01.dat", "x");
    writeFileBytes(dir + "/GameJams/Monza/Trees.JAM", "x");
    writeFileBytes(dir + "/Bitmaps/f1pcsvga.bin", "x");

    struct Case {
        const char* relative;
        const char* expected; // below the game directory
    };
    const Case cases[] = {
        { "gp2.exe", "/GP2.EXE" },
        { "\\gp2.exe", "/GP2.EXE" },
        { "Circuits/F1CT01.DAT", "/circuits/f1ct01.dat" },
        { "CIRCUITS\\F1ct01.dat", "/circuits/f1ct01.dat" },
        { "gamejams\\monza\\trees.jam", "/GameJams/Monza/Trees.JAM" },
        { "bitmaps\\f1pcsvga.bin", "/Bitmaps/f1pcsvga.bin" },
        // What does not exist yet keeps the case given, below an existing folder and below a new one.
        { "Circuits/F1ct05.dat", "/circuits/F1ct05.dat" },
        { "f1gstate.sav", "/f1gstate.sav" },
        { "NewDir/Sub/X.jam", "/NewDir/Sub/X.jam" },
        { "gamejams//monza/", "/GameJams/Monza" },
        { "", "" },
    };
    // Expected paths carry their own leading slash, so the empty name can stand for the game
    // folder itself. Doubled and trailing separators vanish: "gamejams//monza/" comes back as
    // /GameJams/Monza.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(game::resolveGamePath(dir, QString::fromLatin1(c.relative)), dir + QString::fromLatin1(c.expected));
    }
    // A trailing separator on the directory is not doubled.
    EXPECT_EQ(game::resolveGamePath(dir + "/", "gp2.exe"), dir + "/GP2.EXE");
}

TEST(GamePaths, ExactCaseWinsWhenBothExist)
{
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    // Needs a case-sensitive file system; elsewhere the second write would land in the first file
    // and leave no pair to choose from.
    writeFileBytes(game.filePath("GP2.EXE"), "upper");
    writeFileBytes(game.filePath("gp2.exe"), "lower");
    EXPECT_EQ(game::resolveGamePath(game.path(), "gp2.exe"), game.filePath("gp2.exe"));
    EXPECT_EQ(game::resolveGamePath(game.path(), "GP2.EXE"), game.filePath("GP2.EXE"));
}

// The listings made of each folder while `work` ran.
QHash<QString, int> listingsDuring(const std::function<void()>& work)
{
    // The counter has to exist before the work starts, and its totals are taken before it goes out
    // of scope.
    const test::DirectoryListings listings;
    work();
    return listings.all();
}

// A game folder copied from DOS: upper-case names, a pair of case twins, and files nobody asks for.
void writeDosCopy(const QString& dir)
{
    // A request for gp2.exe matches neither twin exactly. The tests built on this folder compare
    // the choice with a fresh lookup instead of naming the winner.
    writeFileBytes(dir + "/GP2.EXE", "upper");
    writeFileBytes(dir + "/Gp2.exe", "mixed");
    writeFileBytes(dir + "/F1GSTATE.SAV", "x");
    // Padding to two digits gives F1CT01.DAT to F1CT16.DAT, so f1ct17.dat stays free as a name
    // that is not there.
    for (int n = 1; n <= 16; ++n)
        writeFileBytes(dir + QStringLiteral("/CIRCUITS/F1CT%1.DAT").arg(n, 2, 10, QLatin1Char('0')), "x");
    writeFileBytes(dir + "/GAMEJAMS/MONZA/TREES.JAM", "x");
    for (int n = 0; n < 40; ++n) {
        writeFileBytes(dir + QStringLiteral("/OTHER%1.TXT").arg(n), "x");
        writeFileBytes(dir + QStringLiteral("/CIRCUITS/OTHER%1.TXT").arg(n), "x");
    }
}

TEST(GamePaths, OneOperationListsEachFolderOnceAndAnswersAsAFreshListing)
{
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    writeDosCopy(game.path());
    QStringList names { "gp2.exe", "gP2.exe", "f1gstate.sav", "F1GSTATE.SAV", "gamejams/monza/trees.jam",
        "GameJams\\Monza\\TREES.jam", "gamejams/monza/new.jam", "gp2hipic.exe", "NewDir/Sub/X.jam" };
    // Asks for the same sixteen files with both separators, so 32 lookups fall on one folder and
    // sharing has something to save.
    for (int n = 1; n <= 16; ++n) {
        names << QStringLiteral("Circuits/F1ct%1.dat").arg(n, 2, 10, QLatin1Char('0'));
        names << QStringLiteral("circuits\\f1ct%1.dat").arg(n, 2, 10, QLatin1Char('0'));
    }
    names << "Circuits/f1ct17.dat"
          << "circuits/other7.txt";

    // Each name alone, as a fresh listing answers it.
    QStringList fresh;
    // No GameFolderListings is alive here, so a folder may be listed again for each name; the
    // count for CIRCUITS proves that it is.
    const QHash<QString, int> alone = listingsDuring([&] {
        for (const QString& name : std::as_const(names))
            fresh << game::resolveGamePath(game.path(), name);
    });
    // Else this would not show that the listings are shared.
    ASSERT_GT(alone.value(game.path() + "/CIRCUITS"), 1);

    QStringList shared;
    const QHash<QString, int> once = listingsDuring([&] {
        const game::GameFolderListings listings;
        for (const QString& name : std::as_const(names))
            shared << game::resolveGamePath(game.path(), name);
        // One made inside leaves the outer one in charge, and so does its end.
        {
            const game::GameFolderListings inner;
            shared << game::resolveGamePath(game.path(), "circuits/f1ct01.dat");
        }
        shared << game::resolveGamePath(game.path(), "Circuits/F1CT02.dat");
    });
    // Both listings objects are gone by now, so these answers are fresh. They are appended in the
    // order used above because the two lists are compared position by position.
    fresh << game::resolveGamePath(game.path(), "circuits/f1ct01.dat")
          << game::resolveGamePath(game.path(), "Circuits/F1CT02.dat");
    EXPECT_EQ(shared, fresh);
    for (auto it = once.cbegin(); it != once.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // Keeps the loop above from passing on an empty count, which would mean that no listing had
    // been seen at all.
    EXPECT_TRUE(once.contains(game.path() + "/CIRCUITS"));
}

// What the operation does itself shows in the answers that follow, as a fresh listing would.
TEST(GamePaths, TheListingsOfAnOperationSeeItsOwnChanges)
{
    struct Case {
        const char* name;
        const char* first; // resolved before the change; the change gets its path
        std::function<void(const QString& first)> change;
        const char* then;
    };
    const auto write = [](const QString& path) {
        // The resolved path may lie in folders that do not exist yet, as newdir/sub does, so the
        // whole chain is made first.
        QDir().mkpath(QFileInfo(path).path());
        writeFileBytes(path, "new");
    };
    const Case cases[] = {
        { "a file written under a name not there before", "circuits/f1ct17.dat", write, "CIRCUITS/F1CT17.DAT" },
        { "a folder and a file in it, both new", "newdir/sub/x.jam", write, "NEWDIR/SUB/X.JAM" },
        // The atomic write lists the new folder for stale temporary files before the file is there.
        { "a file written atomically into a new folder", "newdir/x.jam",
            [](const QString& first) {
                QDir().mkpath(QFileInfo(first).path());
                harnix::writeFileAtomically(first, "new");
            },
            "NEWDIR/X.JAM" },
        { "a file renamed onto a name not there before", "gp2.old",
            [](const QString& first) { QFile::rename(QFileInfo(first).path() + "/GP2.EXE", first); }, "GP2.OLD" },
        { "a file renamed away", "gP2.EXE", [](const QString& first) { QFile::rename(first, first + ".old"); },
            "gp2.EXE" },
        { "a file removed", "Circuits/F1ct03.dat", [](const QString& first) { QFile::remove(first); },
            "circuits/f1ct03.dat" },
        { "the other of two twins removed", "gp2.EXE",
            [](const QString& first) { QFile::remove(QFileInfo(first).path() + "/GP2.EXE"); }, "GP2.exe" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since the changes remove and rename files that later cases
        // rely on.
        QTemporaryDir game;
        ASSERT_TRUE(game.isValid());
        writeDosCopy(game.path());
        QString answered;
        {
            const game::GameFolderListings listings;
            // The lookup before the change fills the shared listings, which is what makes a stale
            // answer possible. For the first case it gives CIRCUITS/f1ct17.dat, the file is
            // written under that name, and asking for CIRCUITS/F1CT17.DAT must then find the
            // lower-case file.
            c.change(game::resolveGamePath(game.path(), QString::fromLatin1(c.first)));
            answered = game::resolveGamePath(game.path(), QString::fromLatin1(c.then));
        }
        EXPECT_EQ(answered, game::resolveGamePath(game.path(), QString::fromLatin1(c.then)));
    }
}

TEST(GamePaths, RootAndNoDirectory)
{
    // The root already ends in its separator, so the result must not begin with two slashes.
    EXPECT_EQ(game::resolveGamePath("/", "no-such-velmora-file.exe"), QStringLiteral("/no-such-velmora-file.exe"));
    // With no directory the answer is empty, not a path relative to the current folder.
    EXPECT_EQ(game::resolveGamePath(QString(), "gp2.exe"), QString());
}

TEST(GamePaths, SafeRelativeNames)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // Refused are blank names, names with a leading separator or a drive, and names with ".." as a
    // whole component, even where the path would stay inside, as in gamejams/../x.jam. Two dots
    // within a longer component, as in x..jam, are accepted.
    const Case cases[] = {
        { "gamejams\\monza.jam", true },
        { "gamejams/sub/x.jam", true },
        { "x..jam", true },
        { "..x\\y.jam", true },
        { "", false },
        { "   ", false },
        { "/etc/passwd", false },
        { "\\gamejams\\x.jam", false },
        { "\\\\server\\share\\x.jam", false },
        { "C:\\gp2\\x.jam", false },
        { "c:x.jam", false },
        { "..\\x.jam", false },
        { "gamejams\\..\\..\\x.jam", false },
        { "gamejams/../x.jam", false },
        { "gamejams/..", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game::isSafeRelativeGameName(QString::fromLatin1(c.name)), c.safe);
    }
}

} // namespace

} // namespace velmora::test
