// velmtool game run: the game's program as the "Gp2" button starts it.
#include "support/velmtool_run.h"

#include "game/dos_settings.h"
#include "harnix/registry.h"

#include "support/dos_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// A game folder, the registry store and DOSBox's surroundings of one test.
struct RunFixture {
    // Must stay the first member, because the initialiser of game already asks it for a path.
    DosSandbox sandbox;
    QString game = sandbox.path(QStringLiteral("gp2"));

    RunFixture()
    {
        QDir().mkpath(game);
        sandbox.env().set("VELMORA_REGISTRY", sandbox.path(QStringLiteral("registry.reg")));
    }
    void settings(const game::DosSettings& dos) const { writeDosSettings(harnix::Registry(), dos); }
    ToolRun run(QStringList args) const
    {
        args.prepend(game);
        args.prepend(QStringLiteral("run"));
        args.prepend(QStringLiteral("game"));
        return velmtool(args);
    }
};

// Mistakes in the arguments end with code 2, and problems met while starting the game with 1.
TEST(GameRunCommand, ArgumentsAndProblemsAreTold)
{
    RunFixture f;
    writeFileBytes(f.game + QStringLiteral("/GP2.EXE"), "x");
    struct Case {
        const char* name;
        QStringList args;
        int code;
        const char* err;
    };
    // These argument lists are written out in full because run() would add the folder that the
    // first case has to leave out.
    const Case cases[] = {
        { "no folder", { QStringLiteral("game"), QStringLiteral("run") }, 2, "one DIR expected" },
        { "unknown option", { QStringLiteral("game"), QStringLiteral("run"), f.game, QStringLiteral("--fast") }, 2,
            "unknown option --fast" },
        { "no such folder", { QStringLiteral("game"), QStringLiteral("run"), f.sandbox.path(QStringLiteral("none")) },
            1, "is no folder" },
        { "program missing",
            { QStringLiteral("game"), QStringLiteral("run"), f.game, QStringLiteral("--program"),
                QStringLiteral("gp2lap.exe") },
            1, "was not found" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = velmtool(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.err))) << run.err.toStdString();
    }

    // Without DOSBox the message says which command was looked for and where to change it.
    f.settings({ QStringLiteral("velmora-no-such-dosbox"), {}, {} });
    // Waiting and detached starts must both report the missing command; a detached start may not
    // claim success when nothing could be started.
    for (const bool wait : { false, true }) {
        SCOPED_TRACE(wait ? "--wait" : "detached");
        const ToolRun run = f.run(wait ? QStringList { QStringLiteral("--wait") } : QStringList());
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("\"velmora-no-such-dosbox\""))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Edit > DOS Settings...")));
    }
}

TEST(GameRunCommand, ALinuxProgramRunsDirectlyInTheGameFolder)
{
    RunFixture f;
    const QString script = f.game + QStringLiteral("/start.sh");
    // The script prints its working folder and ends with 3, so one run shows the folder, the
    // passed-on output and the exit status.
    writeFileBytes(script, "#!/bin/sh\necho started in \"$(pwd)\"\nexit 3\n");
    // Without the execute permission the system would refuse to start the script.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    f.settings({ QStringLiteral("velmora-no-such-dosbox"), {}, {} }); // never asked for
    const ToolRun run = f.run({ QStringLiteral("--program"), QStringLiteral("start.sh"), QStringLiteral("--wait") });
    // The tool does not pass on the script's 3 as its own code: it ends with 1 and gives the
    // status in the message.
    EXPECT_EQ(run.code, 1);
    // pwd can print the path with symbolic links resolved, so the expected path is resolved too.
    EXPECT_EQ(run.out, QStringLiteral("started in %1\n").arg(QDir(f.game).canonicalPath()));
    EXPECT_TRUE(run.err.contains(QStringLiteral("exit status 3"))) << run.err.toStdString();
}

TEST(GameRunCommand, ADosProgramRunsInDosBox)
{
    if (!dosboxInstalled())
        GTEST_SKIP() << "DOSBox is not installed (scripts/setup installs it)";
    RunFixture f;
    // The game's own name in any letter case.
    writeFileBytes(f.game + QStringLiteral("/GP2.EXE"), dosEchoProgram("racing"));
    // No --program is given, so the game's own GP2.EXE has to be found.
    const ToolRun run = f.run({ QStringLiteral("--wait") });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("racing"));
    // The output is kept in the log as well as printed.
    EXPECT_EQ(readFileBytes(f.sandbox.data() + QStringLiteral("/Dos/last-run.log")), QByteArray("racing"));

    writeFileBytes(f.game + QStringLiteral("/GP2LAP.EXE"), dosEchoProgram("lapping", 2));
    // The name is asked for in lower case and reported as it is on disk. Errorlevel 2 becomes code
    // 1, as with the script above.
    const ToolRun failed
        = f.run({ QStringLiteral("--program"), QStringLiteral("gp2lap.exe"), QStringLiteral("--wait") });
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, QStringLiteral("lapping"));
    EXPECT_TRUE(failed.err.contains(QStringLiteral("GP2LAP.EXE ended with errorlevel 2"))) << failed.err.toStdString();

    // Without --wait it only starts DOSBox.
    writeFileBytes(f.game + QStringLiteral("/START.BAT"), "@ECHO OFF\r\nECHO started> C:\\DONE.TXT\r\n");
    const ToolRun detached = f.run({ QStringLiteral("--program"), QStringLiteral("start.bat") });
    EXPECT_EQ(detached.code, 0) << detached.err.toStdString();
    EXPECT_TRUE(detached.out.startsWith(QStringLiteral("Started "))) << detached.out.toStdString();
    // The batch file writes to C:\DONE.TXT, which appears here because the game folder is drive C:
    // inside DOSBox.
    const QString done = f.game + QStringLiteral("/DONE.TXT");
    QElapsedTimer clock;
    clock.start();
    // The tool has returned long before DOSBox is done, so the test polls every 50 ms for up to 60
    // seconds. The size is 0 both while the file is missing and while it is still empty, and a new
    // QFileInfo each time avoids a cached answer.
    while (QFileInfo(done).size() == 0) {
        ASSERT_LT(clock.elapsed(), 60000) << "the detached DOSBox did not run the batch file";
        QThread::msleep(50);
    }
    // There is no blank before the > in the batch file, so none follows the word; DOS ends the
    // line with CR and LF.
    EXPECT_EQ(readFileBytes(done), QByteArray("started\r\n"));
}

} // namespace

} // namespace velmora::test
