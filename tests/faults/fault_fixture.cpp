/*
 * Builds a scratch game tree, runs velmtool on it with one chosen file call made to fail, and puts
 * the tree back afterwards. The tree on disk is the state that all the functions share:
 * buildFixture fills it, largely by running velmtool with no fault, and a test takes a snapshot of
 * the result. After each run the test compares a new snapshot with that one, looks for stray
 * files, and calls reset before it runs the tool again. The fault report is kept beside the tree,
 * not in it, so it never shows up as a change.
 */
#include "faults/fault_fixture.h"

#include "harnix/atomic_file.h"
#include "sample/sample_installation.h"
#include "setup/car_setup.h"
#include "setup/setup_file.h"
#include "support/file_fixtures.h"
#include "support/foreign_season_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace velmora::test {

// Paths are relative to the root, so only the top folders data and home are dropped, the ones
// runVelmtool gives the tool for its own use. A path such as game/data/x would stay.
Snapshot userFiles(const Snapshot& all)
{
    Snapshot user;
    for (const auto& [path, entry] : all) {
        if (!path.startsWith(QLatin1String("data/")) && !path.startsWith(QLatin1String("home/")))
            user[path] = entry;
    }
    return user;
}

// Works from the differences: files the snapshot lacks are removed, those that differ or are gone
// are written again, and the rest are not touched. That keeps it quick enough to call after every
// single fault.
void reset(const QString& root, const Snapshot& pristine)
{
    const Snapshot now = snapshot(root);
    for (const auto& [path, entry] : now) {
        if (!pristine.contains(path))
            QFile::remove(root + QLatin1Char('/') + path);
    }
    for (const auto& [path, entry] : pristine) {
        const auto found = now.find(path);
        if (found != now.end() && found->second == entry)
            continue;
        const QString file = root + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(file).absolutePath());
        // A link is held as "link:" and its target, so "link:/a/b" gives "/a/b" from the fifth
        // character on. The old file goes first because QFile::link does not replace an existing
        // one.
        if (entry.bytes.startsWith("link:")) {
            QFile::remove(file);
            QFile::link(QFile::decodeName(entry.bytes.mid(5)), file);
            continue;
        }
        // A read-only file could not be opened for writing, so the owner's write permission comes
        // first and the recorded mode only after the bytes are in.
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
        writeFileBytes(file, entry.bytes);
        QFile::setPermissions(file, QFileDevice::Permissions(entry.mode));
    }
    // Folders a run made (a restore point, an output folder) go with their files.
    QDirIterator dirs(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Collected first and removed after the walk, so that the iterator does not run over folders
    // that are vanishing.
    QStringList empty;
    while (dirs.hasNext()) {
        const QString dir = dirs.next();
        if (QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            empty << dir;
    }
    for (const QString& dir : empty)
        QDir().rmdir(dir);
}

// Searches the whole tree, with the data and home folders that userFiles leaves out. Only the last
// part of a path is tested, so a scratch folder under /tmp does not count by itself, but no
// fixture file may have "tmp" in its name.
QStringList leftovers(const QString& root)
{
    QStringList found;
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (harnix::isOurTempFile(name) || name.endsWith(QLatin1String(".partial"))
            || name.contains(QLatin1String("tmp")) || name.contains(QLatin1String("corvex")))
            found << QDir(root).relativeFilePath(path);
    }
    return found;
}

ToolResult runVelmtool(
    const QString& root, const QStringList& args, const char* call, long failAt, const QProcessEnvironment& extra)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORA_FAULT_INJECT));
    env.insert(QStringLiteral("VELMORA_FAULT_CALL"), QString::fromLatin1(call));
    env.insert(QStringLiteral("VELMORA_FAULT_AT"), QString::number(failAt));
    env.insert(QStringLiteral("VELMORA_FAULT_UNDER"), root);
    env.insert(QStringLiteral("VELMORA_FAULT_REPORT"), root + QStringLiteral("/../fault-report"));
    env.insert(QStringLiteral("VELMORA_DATA_DIR"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("VELMORA_REGISTRY"), root + QStringLiteral("/home/registry.reg"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home/share"));
    env.insert(QStringLiteral("VELMORA_LOCK_WAIT_MS"), QStringLiteral("0"));
    env.remove(QStringLiteral("VELMORA_PROGRAM_DIR"));
    // Put in last, so that a caller's values win over the ones set above.
    for (const QString& name : extra.keys())
        env.insert(name, extra.value(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELMORA_VELMTOOL), args);
    process.waitForFinished(60000);
    ToolResult run;
    // exitCode means nothing after a crash. The -1 keeps such a run from passing for success (0)
    // or for a reported failure (1).
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    // The report is two words, the calls counted and whether the fault struck: "12 1" gives
    // counted 12 and fired true. With any other shape both fields keep their defaults, 0 and
    // false.
    const QList<QByteArray> report = readFileBytes(root + QStringLiteral("/../fault-report")).trimmed().split(' ');
    if (report.size() == 2) {
        run.counted = report.at(0).toLong();
        run.fired = report.at(1) == "1";
    }
    return run;
}

// The order of the steps matters: the season is drawn from the game's tracks, and the record file
// and the export are made from that season. The Misc settings change only after the export, which
// would otherwise carry them into the game and leave the settings cases nothing to do.
void buildFixture(const QString& root)
{
    sample::SampleInstallationOptions options;
    options.sampleTracks = 24;
    options.picturesPerSize = 2;
    const sample::SampleInstallation game = writeSampleInstallation(root + QStringLiteral("/game"), options);
    QDir().mkpath(root + QStringLiteral("/home"));
    writeSetupWorkFile(root + QStringLiteral("/setup.cs"), setup::editorNewSetup());
    writeFileBytes(root + QStringLiteral("/foreign.dat"), season14336Image().bytes());
    // A failed ASSERT returns from this lambda only, so the later steps still run. A caller has to
    // ask HasFatalFailure before it relies on the tree.
    const auto tool = [&](const QStringList& args) {
        const ToolResult run = runVelmtool(root, args);
        ASSERT_EQ(run.code, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
    };
    tool({ QStringLiteral("season"), QStringLiteral("random"), root + QStringLiteral("/game/tracks"),
        root + QStringLiteral("/season.vls"), QStringLiteral("--seed"), QStringLiteral("7") });
    tool({ QStringLiteral("laps"), QStringLiteral("add"), root + QStringLiteral("/laps.lda"), QStringLiteral("--time"),
        QStringLiteral("1:20.500"), QStringLiteral("--date"), QStringLiteral("01.02.1996"), QStringLiteral("--kind"),
        QStringLiteral("Race"), QStringLiteral("--driver"), QStringLiteral("A. Driver"), QStringLiteral("--team"),
        QStringLiteral("Team"), QStringLiteral("--track"), QStringLiteral("Sample") });
    tool({ QStringLiteral("rec"), QStringLiteral("export"), root + QStringLiteral("/season.vls"),
        root + QStringLiteral("/in.rec") });
    tool({ QStringLiteral("season"), QStringLiteral("export"), root + QStringLiteral("/season.vls"),
        QStringLiteral("--gp2"), root + QStringLiteral("/game"), QStringLiteral("--data"),
        QStringLiteral("track,names,laps,length,times,settings") });
    // The setup_remove case needs a track that holds setups.
    ASSERT_FALSE(game.tracksWithSetup.isEmpty());
    // Settings the game does not hold yet, for the settings transfers and the import to carry over.
    for (const auto& [key, value] : { std::pair { "Year", "1998" }, std::pair { "Quick", "7" } })
        tool({ QStringLiteral("ini"), QStringLiteral("set"), root + QStringLiteral("/season.vls"),
            QStringLiteral("Misc"), QString::fromLatin1(key), QString::fromLatin1(value) });
    // One track whose checksum is stale, for the checksum write to renew.
    const QString stale = root + QStringLiteral("/game/tracks/sample03.dat");
    QByteArray bytes = readFileBytes(stale);
    // XOR with a value other than zero always changes the byte: 0x00 becomes 0x5A and 0xFF becomes
    // 0xA5. The checksum stands at the end of the file, so the track's own data stays as it was.
    bytes[bytes.size() - 1] = static_cast<char>(bytes.at(bytes.size() - 1) ^ 0x5A);
    writeFileBytes(stale, bytes);
}

} // namespace velmora::test
