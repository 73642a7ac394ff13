/*
 * Exercises the life of a restore point on a small made-up game folder. A store first creates the
 * point from a list of files, the export then writes, and finish compares and keeps what changed.
 * Later the point is found through the store or read from its folder, and restoreGameFiles puts
 * the game back. The order matters, since create must see the files before the export touches
 * them. The other tests damage the stored data, swap files for links, fill the disk or age
 * leftovers, and check that the game files stay as they were or that no rubbish remains.
 */
#include "game/game_install.h"
#include "game/restore_game_files.h"
#include "game/restore_point_store.h"

#include "harnix/atomic_file.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"

#include "support/directory_listings.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/time.h>
#include <vector>

namespace velmora::test {

namespace {

// GoogleTest builds a new fixture object for each test, so each has its own temporary folder,
// which is deleted with the object. The store lies beside the game folder, not inside it.
class RestorePointTest : public ::testing::Test {
protected:
    // Creating Circuits creates gp2 above it too. The two files hold different known texts, so a
    // test can tell an original from an exported file by its bytes.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        gp2 = dir.filePath(QStringLiteral("gp2"));
        QDir().mkpath(gp2 + QStringLiteral("/Circuits"));
        writeFileBytes(exe(), "gp2.exe as it came");
        writeFileBytes(circuit(), "slot one as it came");
    }
    QString exe() const { return gp2 + QStringLiteral("/gp2.exe"); }
    QString circuit() const { return gp2 + QStringLiteral("/Circuits/F1ct01.dat"); }
    QString root() const { return dir.filePath(QStringLiteral("store")); }
    // Every call makes a new store object over the same root, so what two of them share is what
    // lies on disk.
    game::RestorePointStore store(game::RestoreLimits limits = {}) const
    {
        return game::RestorePointStore(gp2, limits, root());
    }

    // An export as the program makes one: restore point, writes, finish.
    game::RestorePoint exportOnce(
        game::RestorePointStore& points, const QByteArray& exeBytes, const QString& season = {})
    {
        // Both files are covered but just the exe is written, so the exe is the one file such a
        // point keeps. The bytes must differ from what the exe holds now, or finish returns false
        // and the expectation fails.
        game::RestorePoint point = points.create({ exe(), circuit() }, season, { QStringLiteral("laps") });
        writeFileBytes(exe(), exeBytes);
        EXPECT_TRUE(points.finish(point));
        return point;
    }

    QTemporaryDir dir;
    // The game folder inside dir, set in SetUp and used by the path helpers.
    QString gp2;
};

TEST_F(RestorePointTest, KeepsOnlyWhatTheExportChangedAndPutsItBack)
{
    // Read-only before create, so that the restore has a permission to bring back as well as the
    // bytes.
    QFile::setPermissions(exe(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    game::RestorePointStore points = store();
    // The third path does not exist yet. Naming it here lets the point record that it was absent,
    // so that a restore can delete it.
    game::RestorePoint point = points.create({ exe(), circuit(), gp2 + QStringLiteral("/gp2hipic.exe") },
        QStringLiteral("Season.vls"), { QStringLiteral("names") });
    // The export needs write access to the exe, so the permission now differs from the recorded
    // one.
    QFile::setPermissions(exe(), QFile::permissions(exe()) | QFileDevice::WriteOwner);
    writeFileBytes(exe(), "gp2.exe after the export");
    writeFileBytes(gp2 + QStringLiteral("/gp2hipic.exe"), "tool copied in");
    ASSERT_TRUE(points.finish(point));

    // The slot file did not change, so it is not kept.
    ASSERT_EQ(point.files.size(), 2U);
    EXPECT_EQ(point.files.at(0).relativePath, QStringLiteral("gp2.exe"));
    EXPECT_FALSE(point.files.at(1).existed);
    EXPECT_FALSE(QFileInfo::exists(point.folder + QStringLiteral("/files/Circuits/F1ct01.dat")));

    const std::vector<game::RestorePoint> listed = points.list();
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed.front().id, point.id);
    EXPECT_EQ(listed.front().season, QStringLiteral("Season.vls"));

    // Restored covers both kinds of work: the exe is written back, and gp2hipic.exe, which did not
    // exist before, is deleted.
    const game::RestoreOutcome outcome = restoreGameFiles(listed.front(), gp2);
    EXPECT_EQ(outcome.restored, (QStringList { QStringLiteral("gp2.exe"), QStringLiteral("gp2hipic.exe") }));
    EXPECT_EQ(readFileBytes(exe()), QByteArray("gp2.exe as it came"));
    // Read-only again, as the user had it.
    EXPECT_FALSE(QFile::permissions(exe()) & QFileDevice::WriteOwner);
    EXPECT_FALSE(QFileInfo::exists(gp2 + QStringLiteral("/gp2hipic.exe")));
}

// With no write between create and finish there is nothing to keep: finish returns false and the
// folder made by create is gone again. A caller must not use the point after that.
TEST_F(RestorePointTest, AnExportThatChangedNothingLeavesNoRestorePoint)
{
    game::RestorePointStore points = store();
    game::RestorePoint point = points.create({ exe(), circuit() }, {}, {});
    EXPECT_FALSE(points.finish(point));
    EXPECT_TRUE(points.list().empty());
    EXPECT_FALSE(QFileInfo::exists(point.folder));
}

TEST_F(RestorePointTest, TheOldestGoFirstButNeverTheOneJustMade)
{
    // The first limit counts restore points, the second is in megabytes. Five small exports stay
    // far below 200, so the count of 3 alone decides here.
    game::RestorePointStore points = store({ 3, 200 });
    QStringList made;
    for (int n = 0; n < 5; ++n)
        made << exportOnce(points, QByteArray("export ") + QByteArray::number(n)).id;
    QStringList kept;
    for (const game::RestorePoint& point : points.list())
        kept << point.id;
    // The list is newest first: exports 4, 3 and 2 stay, 1 and 0 have been dropped.
    EXPECT_EQ(kept, (QStringList { made.at(4), made.at(3), made.at(2) }));

    // A size limit smaller than one restore point still keeps the one just made.
    game::RestorePointStore tiny = store({ 10, 1 });
    // Two megabytes of original bytes against a limit of one. The three small points from above
    // are removed to make room, yet the new one stays although it is too big by itself.
    writeFileBytes(circuit(), QByteArray(2 * 1024 * 1024, 'c'));
    game::RestorePoint big = tiny.create({ circuit() }, {}, {});
    writeFileBytes(circuit(), "changed");
    ASSERT_TRUE(tiny.finish(big));
    ASSERT_EQ(tiny.list().size(), 1U);
    EXPECT_EQ(tiny.list().front().id, big.id);
}

// A missing value and one that is no number both fall back to the defaults, 10 points and 200
// megabytes. The two limits are read independently: "4" counts although the other value is "x".
TEST_F(RestorePointTest, LimitsComeFromTheRegistryStore)
{
    const harnix::Registry registry(dir.filePath(QStringLiteral("registry.reg")));
    EXPECT_EQ(game::RestoreLimits::fromRegistry(registry).perInstallation, 10);
    EXPECT_EQ(game::RestoreLimits::fromRegistry(registry).totalMegabytes, 200);
    registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(),
        game::restorePointsValueName(), QStringLiteral("4"));
    registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(),
        game::restoreMegabytesValueName(), QStringLiteral("x"));
    EXPECT_EQ(game::RestoreLimits::fromRegistry(registry).perInstallation, 4);
    EXPECT_EQ(game::RestoreLimits::fromRegistry(registry).totalMegabytes, 200);
}

// The first number remembered for an index wins: after 1096, the later 1084 is ignored. Index 3
// has no value of its own and does not borrow that of 2.
TEST_F(RestorePointTest, TextRoomIsKeptFromTheFirstMeasureOnly)
{
    game::RestorePointStore points = store();
    EXPECT_FALSE(points.textRoom(2).has_value());
    points.rememberTextRoom(2, 1096);
    points.rememberTextRoom(2, 1084); // measured after our own shorter block: not the game's room
    EXPECT_EQ(points.textRoom(2), 1096);
    EXPECT_FALSE(points.textRoom(3).has_value());
    // Another spelling of the same folder is the same installation.
    EXPECT_EQ(game::RestorePointStore(gp2 + QStringLiteral("/Circuits/.."), {}, root()).textRoom(2), 1096);
}

// The comparison is with the state at finish, not with the one at create. The export's own writes
// therefore do not count, but a write after finish does.
TEST_F(RestorePointTest, ChangesBySomethingElseAreNamed)
{
    game::RestorePointStore points = store();
    game::RestorePoint point = points.create({ exe(), circuit() }, {}, {});
    writeFileBytes(exe(), "by the export");
    writeFileBytes(circuit(), "by the export too");
    ASSERT_TRUE(points.finish(point));
    EXPECT_TRUE(filesChangedSince(point, gp2).isEmpty());
    writeFileBytes(circuit(), "by another tool");
    EXPECT_EQ(filesChangedSince(point, gp2), QStringList { QStringLiteral("Circuits/F1ct01.dat") });
    // A file the export's own programs change later is never counted.
    game::RestorePoint later = points.create({ exe() }, {}, {});
    // The second argument lists files that may still change after finish, so the later write to
    // the exe is not reported.
    ASSERT_TRUE(points.finish(later, { exe() }));
    writeFileBytes(exe(), "patched by Export.bat");
    EXPECT_TRUE(filesChangedSince(later, gp2).isEmpty());
}

TEST_F(RestorePointTest, ADamagedRestorePointWritesNothing)
{
    game::RestorePointStore points = store();
    const game::RestorePoint point = exportOnce(points, "after");
    // The kept copy no longer matches what the manifest says of it. The restore must notice this
    // before it writes, so the exe still holds the exported bytes.
    writeFileBytes(point.keptFile(point.files.front()), "bit rot");
    EXPECT_EQ(errorOf([&] { restoreGameFiles(point, gp2); }), 75);
    EXPECT_EQ(readFileBytes(exe()), QByteArray("after"));
}

TEST_F(RestorePointTest, AManifestNamingAFileOutsideTheGameIsRefused)
{
    game::RestorePointStore points = store();
    const game::RestorePoint point = exportOnce(points, "after");
    const QString manifest = point.folder + QStringLiteral("/restore.json");
    // The quotes are part of the search text, so just a complete JSON string is replaced. The new
    // path climbs out of the game folder, and a restore that accepted it would write there.
    writeFileBytes(manifest, readFileBytes(manifest).replace("\"gp2.exe\"", "\"../outside.txt\""));
    EXPECT_EQ(errorOf([&] { game::readRestorePoint(point.folder); }), 75);
    // Not offered either.
    EXPECT_TRUE(points.list().empty());
}

// The game folder stays on the normal disk and the store alone goes on the small volume, so it is
// the copying of the 512 KB exe that fails. Where no such volume can be set up, the test is
// skipped.
TEST_F(RestorePointTest, NoRoomForTheRestorePointLeavesNothingOfIt)
{
    FullFileSystem volume(256);
    if (!volume.available())
        GTEST_SKIP() << volume.skipReason().toStdString();
    writeFileBytes(exe(), QByteArray(512 * 1024, 'e'));
    game::RestorePointStore points(gp2, {}, volume.path() + QStringLiteral("/store"));
    const harnix::RuntimeError error = caughtError([&] { points.create({ exe() }, {}, {}); });
    EXPECT_EQ(error.number(), 61);
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("No restore point could be made"))) << error.what();
    EXPECT_TRUE(points.list().empty());
    // Folders of unfinished points start with a dot, so without QDir::Hidden a forgotten one would
    // go unseen.
    EXPECT_TRUE(
        QDir(points.installationFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(RestorePointTest, ADamagedRestorePointIsRefusedBeforeAnythingIsWritten)
{
    // One way to spoil a finished restore point, with a name for the failure trace.
    struct Damage {
        const char* what;
        std::function<void(const game::RestorePoint&)> apply;
    };
    // Replaces text in the manifest of a point and leaves the kept copies alone.
    const auto editManifest = [](const game::RestorePoint& point, const QByteArray& from, const QByteArray& to) {
        const QString manifest = point.folder + QStringLiteral("/restore.json");
        writeFileBytes(manifest, readFileBytes(manifest).replace(from, to));
    };
    const std::vector<Damage> damages {
        { "one bit flipped in a kept copy, same size",
            [](const game::RestorePoint& point) {
                const QString kept = point.keptFile(point.files.front());
                QByteArray bytes = readFileBytes(kept);
                // Flipping the lowest bit changes the content but not the length, so a check of
                // the size could not find it.
                bytes[3] = static_cast<char>(bytes.at(3) ^ 0x01);
                writeFileBytes(kept, bytes);
            } },
        { "a checksum of 63 hex digits",
            [&](const game::RestorePoint& point) {
                // A SHA-256 is 64 hex digits long, so this one is a digit short.
                const QByteArray sha = point.files.front().sha256;
                editManifest(point, sha, sha.left(63));
            } },
        { "a checksum with a letter that is no hex digit",
            [&](const game::RestorePoint& point) {
                const QByteArray sha = point.files.front().sha256;
                // The length stays 64 here. The first character alone is wrong, so a length check
                // would let it pass.
                editManifest(point, sha, "g" + sha.mid(1));
            } },
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // The loop shares one fixture, so store and exe are put back by hand. Otherwise the exe
        // would already hold "after", the next export would change nothing and no point would be
        // kept.
        QDir(root()).removeRecursively();
        writeFileBytes(exe(), "gp2.exe as it came");
        game::RestorePointStore points = store();
        const game::RestorePoint made = exportOnce(points, "after");
        damage.apply(made);
        // Reading and restoring run in one call, so either of them may refuse the point. What
        // counts is error 75 and an untouched exe.
        const int error = errorOf([&] { restoreGameFiles(game::readRestorePoint(made.folder), gp2); });
        EXPECT_EQ(error, 75);
        EXPECT_EQ(readFileBytes(exe()), QByteArray("after"));
    }
}

TEST_F(RestorePointTest, ALinkIsWrittenThroughAndPutBackThroughTheSameLink)
{
    // The game's exe becomes a link to a file outside the game folder, already there when the
    // point is made.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/gp2.exe"));
    QDir().mkpath(QFileInfo(elsewhere).absolutePath());
    writeFileBytes(elsewhere, "the real gp2.exe");
    QFile::remove(exe());
    ASSERT_TRUE(QFile::link(elsewhere, exe()));

    game::RestorePointStore points = store();
    game::RestorePoint point = points.create({ exe() }, {}, {});
    // The point remembers the real target, so that a restore can tell whether the link still leads
    // to the same place. The canonical path is compared because the temporary folder may itself
    // lie behind a link.
    EXPECT_EQ(point.files.front().writtenThrough, QFileInfo(elsewhere).canonicalFilePath());
    // Renaming a temporary file onto the link's own path would replace the link by a plain file.
    // The checks below prove that the link stays and its target gets the bytes.
    harnix::writeFileAtomically(exe(), "exported through the link");
    ASSERT_TRUE(points.finish(point));
    EXPECT_TRUE(QFileInfo(exe()).isSymLink());
    EXPECT_EQ(readFileBytes(elsewhere), QByteArray("exported through the link"));

    restoreGameFiles(*points.find(point.id), gp2);
    EXPECT_TRUE(QFileInfo(exe()).isSymLink());
    EXPECT_EQ(readFileBytes(elsewhere), QByteArray("the real gp2.exe"));
}

// Unlike a link that was there at create, this one appears after the export. Following it would
// overwrite a file that the restore point never covered, so the restore fails with 75 and the
// target keeps its bytes.
TEST_F(RestorePointTest, ALinkThatLeadsElsewhereSinceIsRefused)
{
    const QString outside = dir.filePath(QStringLiteral("outside.dat"));
    writeFileBytes(outside, "not the game's");
    game::RestorePointStore points = store();
    game::RestorePoint point = points.create({ circuit() }, {}, {});
    writeFileBytes(circuit(), "exported");
    ASSERT_TRUE(points.finish(point));
    // Since the export, the slot file became a link out of the game folder.
    QFile::remove(circuit());
    ASSERT_TRUE(QFile::link(outside, circuit()));

    const harnix::RuntimeError error = caughtError([&] { restoreGameFiles(*points.find(point.id), gp2); });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.description().contains(QStringLiteral("out of the game folder"))) << error.what();
    EXPECT_EQ(readFileBytes(outside), QByteArray("not the game's"));
}

// Each folder a restore writes into is listed once (for temporary files a killed run left), not
// once for each file put back.
TEST_F(RestorePointTest, ARestoreListsEachGameFolderOnce)
{
    // Three of the four files share Circuits, so listing once per file would show up as 3. The
    // third slot file does not exist before the export and is deleted by the restore.
    const QString second = gp2 + QStringLiteral("/Circuits/F1ct02.dat");
    const QString made = gp2 + QStringLiteral("/Circuits/F1ct03.dat");
    writeFileBytes(second, "slot two as it came");
    game::RestorePointStore points = store();
    game::RestorePoint point = points.create({ exe(), circuit(), second, made }, {}, {});
    for (const QString& path : { exe(), circuit(), second, made })
        writeFileBytes(path, "exported");
    ASSERT_TRUE(points.finish(point));

    // Set up after the export, right before the restore whose listings are to be counted.
    const DirectoryListings listings;
    const game::RestoreOutcome outcome = restoreGameFiles(*points.find(point.id), gp2);
    EXPECT_EQ(outcome.restored.size(), 4);
    EXPECT_EQ(readFileBytes(second), QByteArray("slot two as it came"));
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(listings.of(gp2 + QStringLiteral("/Circuits")), 1);
    // The same limit holds for all folders seen, not just Circuits.
    for (auto it = listings.all().cbegin(); it != listings.all().cend(); ++it)
        EXPECT_LE(it.value(), 1) << it.key().toStdString();
}

// Age decides, not the name: the two .partial folders are named alike, but just the one with old
// times is removed.
TEST_F(RestorePointTest, LeftoversOfAKilledExportGoOnceTheyAreOld)
{
    game::RestorePointStore points = store();
    const QString folder = points.ensureInstallationFolder();
    const QString oldPartial = folder + QStringLiteral("/.20260101-000000.partial");
    const QString newPartial = folder + QStringLiteral("/.20260101-000001.partial");
    const QString oldTemp = folder + QStringLiteral("/.installation.json.velmora-abc123.tmp");
    QDir().mkpath(oldPartial + QStringLiteral("/files"));
    QDir().mkpath(newPartial);
    writeFileBytes(oldTemp, "half");
    // utimes takes the access time first, then the modification time. Ten times the stale limit
    // leaves no doubt about the age.
    const timeval longAgo[2] = { { ::time(nullptr) - 10 * harnix::kStaleAfterSeconds, 0 },
        { ::time(nullptr) - 10 * harnix::kStaleAfterSeconds, 0 } };
    // The times are set last, because creating something inside a folder would make its
    // modification time new again.
    for (const QString& path : { oldPartial, oldTemp })
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), longAgo), 0);
    points.removeLeftovers();
    EXPECT_FALSE(QFileInfo::exists(oldPartial));
    EXPECT_FALSE(QFileInfo::exists(oldTemp));
    // Young enough to belong to a write still running.
    EXPECT_TRUE(QFileInfo::exists(newPartial));
}

// Asking for a certain id reports the damage as error 75, so the user learns why it fails. An
// empty id asks for any usable point, skips the damaged one and returns nothing.
TEST_F(RestorePointTest, ARestorePointAskedForByIdThatCannotBeReadSaysWhy)
{
    game::RestorePointStore points = store();
    const game::RestorePoint point = exportOnce(points, "after");
    writeFileBytes(point.folder + QStringLiteral("/restore.json"), "{ not json");
    const harnix::RuntimeError error = caughtError([&] { points.find(point.id); });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.description().contains(QStringLiteral("restore.json is not a usable restore point")))
        << error.what();
    // Without an id the damaged one is simply not offered.
    EXPECT_FALSE(points.find(QString()).has_value());
}

} // namespace

} // namespace velmora::test
