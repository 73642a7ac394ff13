// DOS names, the host-to-DOS path mapping, the folders DOSBox may mount and the work folder.
#include "game/dos_drive.h"
#include "game/dos_work_folder.h"

#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace velmora::test {

namespace {

TEST(DosNames, EightDotThreeNamesAreToldFromOthers)
{
    const std::pair<const char*, bool> cases[] = {
        { "GP2.EXE", true },
        { "gp2.exe", true }, // DOS is blind to letter case
        { "F1CT01.DAT", true },
        { "CIRCUITS", true },
        { "GP2HIPIC.EXE", true }, // eight and three
        { "A", true },
        { "A.B", true },
        { "MY-CAR_1.$$$", true },
        { "{X}~(1)!.@#&", true },
        { "GP2HIPICS.EXE", false }, // nine before the dot
        { "F1PCSVGA.BINX", false }, // four after it
        { "", false },
        { ".DOSBOX", false }, // nothing before the dot
        { "A.", false }, // nothing after it
        { "A.B.C", false },
        { "MY CAR.DAT", false }, // a blank
        { "A+B.TXT", false },
        { "A,B", false },
        { "A;B", false },
        { "A=B", false },
        { "A[1]", false },
        { "100%.TXT", false }, // DOSBox would expand %...%
        { "A\"B", false },
        { "A>B", false },
        { "A|B", false },
        { "\xC3\xA4.TXT", false }, // not ASCII
        { "NUL", false }, // devices, with or without an extension
        { "nul.txt", false },
        { "CON", false },
        { "Prn.Dat", false },
        { "AUX", false },
        { "COM1.BMP", false },
        { "LPT2", false },
        { "CLOCK$", false },
        { "COM10", true }, // no such device
        { "CONFIG.SYS", true },
    };
    for (const auto& [name, valid] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(game::isValidDosName(QString::fromUtf8(name)), valid);
    }
}

TEST(DosNames, ProgramsAndBatchFilesByExtension)
{
    struct Case {
        const char* name;
        bool program;
        bool batch;
    };
    const Case cases[] = {
        { "gp2.exe", true, false },
        { "GP2LAP.EXE", true, false },
        { "Setup.Com", true, false },
        { "EXPORT.BAT", true, true },
        { "export.bat", true, true },
        { "gp2", false, false },
        { "gp2.sh", false, false },
        { "exe", false, false },
        { ".bat", false, false },
        { "gp2.exe.txt", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game::isDosProgramName(QLatin1String(c.name)), c.program);
        EXPECT_EQ(game::isDosBatchName(QLatin1String(c.name)), c.batch);
    }
}

TEST(DosDrive, HostPathsMapToUpperCaseDosPaths)
{
    const game::DosDrive drive(QStringLiteral("/games/dos"));
    struct Case {
        const char* host;
        const char* dos; // nullptr: not reachable from DOS
    };
    const Case cases[] = {
        { "/games/dos", "C:\\" },
        { "/games/dos/", "C:\\" },
        { "/games/dos/gp2/gp2.exe", "C:\\GP2\\GP2.EXE" },
        { "/games/dos/GP2/circuits/f1ct01.dat", "C:\\GP2\\CIRCUITS\\F1CT01.DAT" },
        { "/games/dos/gp2/./bitmaps/../gp2hipic.exe", "C:\\GP2\\GP2HIPIC.EXE" },
        { "/games/dos/VELM0001/P0001.BMP", "C:\\VELM0001\\P0001.BMP" },
        { "/games/dos/gp2/Grand Prix 2.exe", nullptr }, // a blank
        { "/games/dos/gp2/circuits/monaco1996.dat", nullptr }, // a long name
        { "/games/dos/my games/gp2.exe", nullptr }, // a long folder on the way
        { "/games/dos/gp2/nul.dat", nullptr }, // a device
        { "/games/dosbox/gp2.exe", nullptr }, // beside the folder, not in it
        { "/games/gp2.exe", nullptr },
        { "/games/dos/../gp2.exe", nullptr },
        { "/home/me/Gp2Utils/gp2hipic.exe", nullptr },
        // 78 characters are fine, 87 are more than DOS takes.
        { "/games/dos/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg/hhhhhhhh.txt",
            "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHHHH.TXT" },
        { "/games/dos/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg/hhhhhhhh/iiiiiiii.txt", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const std::optional<QString> mapped = drive.dosPath(QString::fromUtf8(c.host));
        if (c.dos == nullptr)
            EXPECT_FALSE(mapped.has_value()) << mapped.value_or(QString()).toStdString();
        else
            EXPECT_EQ(mapped.value_or(QStringLiteral("(none)")), QLatin1String(c.dos));
    }
}

TEST(DosDrive, RootFolderAndSymbolicLinks)
{
    EXPECT_EQ(game::DosDrive(QStringLiteral("/")).dosPath(QStringLiteral("/gp2/gp2.exe")),
        QStringLiteral("C:\\GP2\\GP2.EXE"));
    EXPECT_EQ(game::DosDrive(QStringLiteral("/")).dosPath(QStringLiteral("/")), QStringLiteral("C:\\"));

    // The game reached through a link maps as the folder it stands for.
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    writeFileBytes(real + QStringLiteral("/gp2/gp2.exe"), "x");
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_EQ(game::DosDrive(link).dosPath(real + QStringLiteral("/gp2/gp2.exe")), QStringLiteral("C:\\GP2\\GP2.EXE"));
    EXPECT_EQ(game::DosDrive(real).dosPath(link + QStringLiteral("/gp2/gp2.exe")), QStringLiteral("C:\\GP2\\GP2.EXE"));
    // Also a file that is yet to be made.
    EXPECT_EQ(game::DosDrive(real).dosPath(link + QStringLiteral("/gp2/new.log")), QStringLiteral("C:\\GP2\\NEW.LOG"));
    EXPECT_FALSE(game::DosDrive(real).dosPath(dir.filePath(QStringLiteral("elsewhere/gp2.exe"))).has_value());
}

TEST(DosDrive, ANameDosWouldTakeForAnotherFileIsNoDosPath)
{
    QTemporaryDir dir;
    const QString drive = dir.path();
    for (const char* name : { "pic.bmp", "PIC.BMP", "Pics/A.BMP", "PICS/A.BMP", "PICTUR~1.BMP", "Picture long.bmp",
             "tilde/GP2~1.EXE", "tilde/GP2.EXE", "plain/A.BMP", "plain/B~.BMP", "plain/x y.bmp" })
        writeFileBytes(drive + QLatin1Char('/') + QLatin1String(name), name);
    struct Case {
        const char* path;
        const char* dos; // nullptr: no DOS path
        const char* problem; // a word of the reason
    };
    const Case cases[] = {
        { "pic.bmp", nullptr, "letter case" }, // DOS sees one name for both twins
        { "PIC.BMP", nullptr, "letter case" },
        { "Pics/A.BMP", nullptr, "letter case" }, // a twin on the way
        { "PICS/A.BMP", nullptr, "letter case" },
        { "PICTUR~1.BMP", nullptr, "long-named" }, // DOSBox gives this name to "Picture long.bmp"
        { "tilde/GP2~1.EXE", "C:\\TILDE\\GP2~1.EXE", nullptr }, // no long name beside it
        { "plain/A.BMP", "C:\\PLAIN\\A.BMP", nullptr },
        { "plain/B~.BMP", "C:\\PLAIN\\B~.BMP", nullptr }, // a tilde without a number is no made-up name
        { "plain/new.bmp", "C:\\PLAIN\\NEW.BMP", nullptr }, // not there yet
        { "plain/x y.bmp", nullptr, "no DOS name" },
        { "../outside.bmp", nullptr, "outside" },
    };
    const game::DosDrive dos(drive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const game::DosDrive::Lookup found = dos.lookUp(drive + QLatin1Char('/') + QLatin1String(c.path));
        if (c.dos == nullptr) {
            EXPECT_FALSE(found.dosPath.has_value()) << found.dosPath.value_or(QString()).toStdString();
            EXPECT_TRUE(found.problem.contains(QLatin1String(c.problem))) << found.problem.toStdString();
        } else {
            EXPECT_EQ(found.dosPath.value_or(QStringLiteral("(none)")), QLatin1String(c.dos))
                << found.problem.toStdString();
        }
    }
}

TEST(DosDrive, CommandTailCountsABlankBeforeEachWord)
{
    EXPECT_EQ(game::commandTailLength({}), 0);
    EXPECT_EQ(game::commandTailLength({ QStringLiteral("-q"), QStringLiteral("#1") }), 6);
}

TEST(DosDrive, MountFolderMustExistAndBeSafeOnTheCommandLine)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* problem; // a word of the message; nullptr: fine
    };
    const Case cases[] = {
        { "Grand Prix 2", nullptr }, // blanks are quoted
        { "it's & more (1)", nullptr },
        { "caf\xC3\xA9", nullptr },
        { "say \"hi\"", "double quote" },
        { "100%", "per cent" },
        { "%PATH%", "per cent" },
        { "tab\there", "control character" },
        { "line\nbreak", "control character" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString problem = game::mountFolderProblem(folder);
        if (c.problem == nullptr) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
            EXPECT_TRUE(problem.contains(folder));
        }
    }
    EXPECT_TRUE(
        game::mountFolderProblem(dir.filePath(QStringLiteral("missing"))).contains(QStringLiteral("does not exist")));
    // DOSBox 0.74 aborts on a longer path: kMountPathLimit bytes serve, one more is refused.
    for (const int length : { game::kMountPathLimit, game::kMountPathLimit + 1 }) {
        QString deep = dir.path();
        while (deep.size() < length - 20)
            deep += QStringLiteral("/") + QString(18, QLatin1Char('d'));
        deep += QLatin1Char('/') + QString(length - deep.size() - 1, QLatin1Char('e'));
        ASSERT_EQ(deep.size(), length);
        ASSERT_TRUE(QDir().mkpath(deep));
        const QString problem = game::mountFolderProblem(deep);
        EXPECT_EQ(problem.isEmpty(), length <= game::kMountPathLimit) << problem.toStdString();
        if (!problem.isEmpty()) {
            EXPECT_TRUE(problem.contains(QStringLiteral("Edit > DOS Settings..."))) << problem.toStdString();
        }
    }
    writeFileBytes(dir.filePath(QStringLiteral("a file")), "x");
    EXPECT_TRUE(
        game::mountFolderProblem(dir.filePath(QStringLiteral("a file"))).contains(QStringLiteral("does not exist")));
    EXPECT_FALSE(game::mountFolderProblem(QString()).isEmpty());
}

TEST(DosWorkFolder, StagesFilesUnderOurNamesAndGoesWithEverythingInIt)
{
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("c"));
    ASSERT_TRUE(QDir().mkpath(drive));
    // Any letter case of a name is the same name to DOS, so a "velm0001" of the user's is passed over.
    ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/velm0001")));
    const QString outside = dir.filePath(QStringLiteral("My Pictures"));
    writeFileBytes(outside + QStringLiteral("/Monaco big.bmp"), "BM picture");
    writeFileBytes(outside + QStringLiteral("/Export.bat"), "ECHO x\r\n");
    writeFileBytes(outside + QStringLiteral("/notes.text"), "long extension");
    writeFileBytes(outside + QStringLiteral("/README"), "no extension");

    auto work = std::make_unique<game::DosWorkFolder>(game::DosDrive(drive));
    EXPECT_EQ(work->dosPath(), QStringLiteral("C:\\VELM0002"));
    EXPECT_EQ(work->hostPath(), drive + QStringLiteral("/VELM0002"));
    EXPECT_TRUE(QFileInfo(work->hostPath()).isDir());
    // A second run at the same time gets a folder of its own.
    const game::DosWorkFolder other { game::DosDrive(drive) };
    EXPECT_EQ(other.dosPath(), QStringLiteral("C:\\VELM0003"));

    struct Case {
        const char* source;
        const char* dos;
    };
    const Case cases[] = {
        { "/Monaco big.bmp", "C:\\VELM0002\\P0001.BMP" },
        { "/Export.bat", "C:\\VELM0002\\P0002.BAT" },
        { "/notes.text", "C:\\VELM0002\\P0003.TEX" }, // the first three letters of the extension
        { "/README", "C:\\VELM0002\\P0004" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const game::DosWorkFolder::StagedFile staged = work->stageFile(outside + QLatin1String(c.source));
        EXPECT_EQ(staged.dosPath, QLatin1String(c.dos));
        EXPECT_EQ(game::DosDrive(drive).dosPath(staged.hostPath), staged.dosPath);
        EXPECT_EQ(readFileBytes(staged.hostPath), readFileBytes(outside + QLatin1String(c.source)));
    }
    EXPECT_EQ(errorOf([&] { work->stageFile(outside + QStringLiteral("/missing.bmp")); }), 53);
    EXPECT_EQ(work->writeFile(QStringLiteral("run.txt"), "x"), QStringLiteral("C:\\VELM0002\\RUN.TXT"));
    EXPECT_EQ(errorOf([&] { work->writeFile(QStringLiteral("too long a name.txt"), "x"); }), 5);

    const QString host = work->hostPath();
    work.reset();
    EXPECT_FALSE(QFileInfo::exists(host));
    EXPECT_TRUE(QFileInfo(drive + QStringLiteral("/velm0001")).isDir()); // the user's stays
    EXPECT_TRUE(QFileInfo(other.hostPath()).isDir());
}

// A killed run leaves its folder with a lock file nobody holds: the next folder clears it away.
// One kept for a run by hand has no lock file and stays, as does anything of the user's.
TEST(DosWorkFolder, FoldersOfKilledRunsGoWhenTheNextIsMade)
{
    QTemporaryDir drive;
    const QDir root(drive.path());
    {
        game::DosWorkFolder kept { game::DosDrive(drive.path()) }; // VELM0001
        kept.keep();
    }
    ASSERT_TRUE(root.mkpath(QStringLiteral("VELM0002")));
    writeFileBytes(root.filePath(QStringLiteral("VELM0002/VELMORA.LCK")),
        "999999\nvelm\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    writeFileBytes(root.filePath(QStringLiteral("VELM0002/P0001.BMP")), "left");
    ASSERT_TRUE(root.mkpath(QStringLiteral("VELMOUR")));

    const game::DosWorkFolder next { game::DosDrive(drive.path()) };
    EXPECT_FALSE(root.exists(QStringLiteral("VELM0002/P0001.BMP")));
    EXPECT_TRUE(root.exists(QStringLiteral("VELM0001")));
    EXPECT_TRUE(root.exists(QStringLiteral("VELMOUR")));
    EXPECT_EQ(QDir(next.hostPath()).dirName(), QStringLiteral("VELM0002"));
    // A living run's folder stays while the next is made.
    const game::DosWorkFolder third { game::DosDrive(drive.path()) };
    EXPECT_TRUE(QFileInfo(next.hostPath()).isDir());
    EXPECT_EQ(QDir(third.hostPath()).dirName(), QStringLiteral("VELM0003"));
}

TEST(DosWorkFolder, ADriveWeMayNotWriteIsTold)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no such drive"));
    const harnix::RuntimeError error = caughtError([&] { game::DosWorkFolder work { game::DosDrive(missing) }; });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.description().contains(missing)) << error.description().toStdString();
}

} // namespace

} // namespace velmora::test
