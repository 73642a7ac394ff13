// The DOS runner: the DOSBox command line it builds, what it refuses, and real runs in DOSBox.
#include "game/dos_runner.h"

#include "support/dos_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace velmora::test {

namespace {

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test would go on. The do/while(false) makes it one
// statement that takes a semicolon.
#define REQUIRE_DOSBOX()                                                                                               \
    do {                                                                                                               \
        if (!dosboxInstalled())                                                                                        \
            GTEST_SKIP() << "DOSBox is not installed (scripts/setup installs it)";                                     \
    } while (false)

// A DOS drive with the game in GP2, in a folder whose name DOSBox is given in quotes.
struct DosGame {
    // Declared first because the initialisers of drive and game build on it; members are
    // initialised in the order they are declared.
    DosSandbox sandbox;
    // The blanks make the quotes in the MOUNT line necessary, and the characters outside ASCII
    // have to come through unchanged.
    QString drive = sandbox.path(QStringLiteral("My DOS Games \xC3\xA4"));
    QString game = drive + QStringLiteral("/GP2");

    DosGame() { QDir().mkpath(game); }

    // Returns the host path, the form in which a job names its program. Putting the same name
    // again replaces the content.
    QString put(const QString& name, const QByteArray& bytes) const
    {
        QString path = game + QLatin1Char('/') + name;
        writeFileBytes(path, bytes);
        return path;
    }
    // The runner with the drive folder given, as a user of an existing DOSBox setup has it.
    game::DosSettings settings(const QString& command = QStringLiteral("dosbox")) const
    {
        game::DosSettings s;
        s.command = command;
        s.driveFolder = drive;
        return s;
    }
    // Nothing of ours is left on the drive.
    QStringList workFolders() const
    {
        return QDir(drive).entryList({ QStringLiteral("VELM*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

game::DosJob jobFor(const QString& program, const QStringList& arguments = {})
{
    game::DosJob job;
    job.program = program;
    job.arguments = arguments;
    return job;
}

// Waits for the asynchronous form to report.
std::optional<game::DosRunResult> waitForRunner(game::DosRunner& runner, bool& finished)
{
    // Stays empty when neither signal arrives in time, so callers check has_value() before they
    // read the result. finished is then left as the caller had it.
    std::optional<game::DosRunResult> reported;
    QEventLoop loop;
    // The loop is also the context object of both connections, so they end when it is destroyed on
    // return; otherwise a later signal of the same runner would write to dead locals captured by
    // reference. The callers have already called start() at this point, so a report emitted inside
    // start() itself would be missed: the wait needs it to come from the event loop.
    QObject::connect(&runner, &game::DosRunner::finished, &loop, [&](const game::DosRunResult& result) {
        reported = result;
        finished = true;
        loop.quit();
    });
    QObject::connect(&runner, &game::DosRunner::failed, &loop, [&](const game::DosRunResult& result) {
        reported = result;
        finished = false;
        loop.quit();
    });
    // Gives up after 60 seconds, so a run that never reports fails the test instead of hanging it.
    // With the loop as receiver the timer is dropped if the wait ends sooner.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return reported;
}

// Looks only at what plan() fills in and starts no process, so any command found on the PATH will
// do and DOSBox need not be installed. Each case expects the same head, then its own tail, then
// EXIT.
TEST(DosRunner, BuildsTheDosBoxCommandLineItself)
{
    DosGame dos;
    const QString program = dos.put(QStringLiteral("gp2hipic.exe"), "x");
    const QString batch = dos.put(QStringLiteral("Export.bat"), "x");
    const QString gp2 = dos.put(QStringLiteral("GP2.EXE"), "x");
    const QString conf = dos.sandbox.path(QStringLiteral("my dosbox.conf"));
    writeFileBytes(conf, "[cpu]\ncycles=max\n");
    // The command text may hold options: "sh -x" is split into the program sh, looked up on the
    // PATH, and -x, which comes before the arguments the runner adds.
    game::DosSettings settings = dos.settings(QStringLiteral("sh -x"));
    settings.configFile = conf;
    const game::DosRunner runner(settings, dos.game);
    // The order matters, as DOSBox carries out the -c commands one after the other: the drive has
    // to be mounted before C: can be selected, and selected before CD applies to it. The drive
    // folder is the parent of the game folder, which is why the start folder is \GP2.
    const QStringList head { QStringLiteral("-x"), QStringLiteral("-conf"), conf, QStringLiteral("-noautoexec"),
        QStringLiteral("-c"), QStringLiteral("MOUNT C \"%1\"").arg(dos.drive), QStringLiteral("-c"),
        QStringLiteral("C:"), QStringLiteral("-c"), QStringLiteral("CD \\GP2") };

    struct Case {
        const char* name;
        QString program;
        QStringList arguments;
        bool detached;
        QStringList tail;
    };
    // Host paths become upper-case DOS paths, gp2hipic.exe giving C:\GP2\GP2HIPIC.EXE. A batch
    // file needs CALL, since one started without it does not return to the lines that follow, and
    // EXIT would not be reached. Only the waited-for forms redirect output to VELMRUN.LOG and
    // leave a status in the work folder: for a program the errorlevel, for a batch file just the
    // word RAN.
    const Case cases[] = {
        { "game, detached", gp2, {}, true, { QStringLiteral("C:\\GP2\\GP2.EXE") } },
        { "batch, detached", batch, {}, true, { QStringLiteral("CALL C:\\GP2\\EXPORT.BAT") } },
        { "program, waited for", program,
            { QStringLiteral("-q"), QStringLiteral("#1"), QStringLiteral("C:\\GP2\\BITMAPS\\F1PCSVGA.BIN") }, false,
            { QStringLiteral("C:\\GP2\\GP2HIPIC.EXE -q #1 C:\\GP2\\BITMAPS\\F1PCSVGA.BIN > "
                             "C:\\VELM0001\\VELMRUN.LOG"),
                QStringLiteral("CALL C:\\VELM0001\\VELMSTAT.BAT") } },
        // A batch file's lines are caught only in a shell of its own.
        { "batch, waited for", batch, {}, false,
            { QStringLiteral("COMMAND /C C:\\GP2\\EXPORT.BAT > C:\\VELM0001\\VELMRUN.LOG"),
                QStringLiteral("ECHO RAN>C:\\VELM0001\\VELMSTAT.TXT") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that the plan and its work folder are gone before the next
        // case. That is why both waited-for cases can expect the name VELM0001.
        game::DosRunner::Plan plan;
        const std::optional<game::DosRunResult> refused = runner.plan(jobFor(c.program, c.arguments), c.detached, plan);
        ASSERT_FALSE(refused.has_value()) << refused->message.toStdString();
        EXPECT_EQ(plan.program, QStandardPaths::findExecutable(QStringLiteral("sh")));
        QStringList expected = head;
        for (const QString& line : c.tail)
            expected << QStringLiteral("-c") << line;
        expected << QStringLiteral("-c") << QStringLiteral("EXIT");
        EXPECT_EQ(plan.arguments, expected);
        // A work folder belongs to a plan exactly when the run is waited for; the detached lines
        // redirect nothing and need none.
        EXPECT_EQ(plan.workFolder == nullptr, c.detached);
        // The batch form writes its status with a single ECHO, so only a program's plan has the
        // ladder file.
        if (plan.workFolder && !game::isDosBatchName(QFileInfo(c.program).fileName())) {
            // The errorlevel ladder asks from the top: the first "at least n" is the level.
            const QByteArray ladder = readFileBytes(plan.workFolder->hostFile(QStringLiteral("VELMSTAT.BAT")));
            // IF ERRORLEVEL n is true for n and everything above. For level 7 the lines from 255
            // down to 8 do not match, the one for 7 jumps to E7, and 7 is written; asked from the
            // bottom, every level would match 0 first. The digit stands right before > because
            // ECHO would write a blank there into the file.
            EXPECT_TRUE(ladder.startsWith("@IF ERRORLEVEL 255 GOTO E255\r\n"));
            EXPECT_TRUE(ladder.contains("@ECHO 0>C:\\VELM0001\\VELMSTAT.TXT\r\n"));
            EXPECT_TRUE(ladder.contains(":E7\r\n@ECHO 7>C:\\VELM0001\\VELMSTAT.TXT\r\n@GOTO END\r\n"));
        }
    }
    EXPECT_TRUE(dos.workFolders().isEmpty()); // each plan's folder went with it

    // The working folder can be another one on the drive, and the game folder is the drive by default.
    game::DosJob job = jobFor(program);
    job.workingDir = dos.drive;
    game::DosRunner::Plan plan;
    // With an empty driveFolder the second constructor argument serves as drive C:, and with an
    // empty configFile the -conf pair is left out.
    ASSERT_FALSE(game::DosRunner(game::DosSettings { QStringLiteral("sh"), {}, {} }, dos.drive)
                     .plan(job, true, plan)
                     .has_value());
    EXPECT_EQ(plan.arguments.mid(0, 8),
        QStringList({ QStringLiteral("-noautoexec"), QStringLiteral("-c"),
            QStringLiteral("MOUNT C \"%1\"").arg(dos.drive), QStringLiteral("-c"), QStringLiteral("C:"),
            QStringLiteral("-c"), QStringLiteral("CD \\"), QStringLiteral("-c") }));
}

// Each of these jobs has to come back with its own status and a message to show. sh is an existing
// command, so the cases that name it are refused because of the job or the folders and not because
// DOSBox was not found.
TEST(DosRunner, RefusesWhatCannotGoOntoTheDosCommandLine)
{
    DosGame dos;
    const QString program = dos.put(QStringLiteral("gp2hipic.exe"), "x");
    const QString longName = dos.put(QStringLiteral("gp2 with a long name.exe"), "x");
    const QString script = dos.put(QStringLiteral("gp2.sh"), "x");
    const QString outside = dos.sandbox.path(QStringLiteral("elsewhere/GP2HIPIC.EXE"));
    writeFileBytes(outside, "x");
    // The folder goes between double quotes in the MOUNT line, and a quote in its own name would
    // end it early.
    const QString quoted = dos.sandbox.path(QStringLiteral("say \"dos\""));
    QDir().mkpath(quoted);
    writeFileBytes(quoted + QStringLiteral("/GP2.EXE"), "x");

    struct Case {
        const char* name;
        game::DosSettings settings;
        QString gp2Dir;
        game::DosJob job;
        bool detached;
        game::DosRunStatus status;
        QStringList words; // in the message
    };
    const QString sh = QStringLiteral("sh");
    game::DosJob staged = jobFor(program);
    // This is the VELM0001 still expected on the drive after the loop, held there by the job in
    // the last case.
    staged.workFolder = std::make_shared<game::DosWorkFolder>(game::DosDrive(dos.drive));
    // A vector and not an array, because clear() below has to destroy the last case and with it
    // the last share of the staged folder.
    std::vector<Case> cases {
        { "program missing", dos.settings(sh), dos.game, jobFor(dos.game + QStringLiteral("/GP2LAP.EXE")), false,
            game::DosRunStatus::ProgramMissing, { QStringLiteral("GP2LAP.EXE"), QStringLiteral("was not found") } },
        { "no program", dos.settings(sh), dos.game, jobFor(QString()), false, game::DosRunStatus::ProgramMissing, {} },
        { "outside the drive", dos.settings(sh), dos.game, jobFor(outside), false, game::DosRunStatus::Refused,
            { outside, QStringLiteral("cannot be reached from DOS"), QStringLiteral("Edit > DOS Settings...") } },
        { "long name", dos.settings(sh), dos.game, jobFor(longName), false, game::DosRunStatus::Refused,
            { QStringLiteral("cannot be reached from DOS") } },
        { "not a DOS program", dos.settings(sh), dos.game, jobFor(script), false, game::DosRunStatus::Refused,
            { QStringLiteral("is no DOS program") } },
        { "redirection", dos.settings(sh), dos.game, jobFor(program, { QStringLiteral("a>b") }), false,
            game::DosRunStatus::Refused, { QStringLiteral("\">\"") } },
        { "pipe", dos.settings(sh), dos.game, jobFor(program, { QStringLiteral("a|b") }), false,
            game::DosRunStatus::Refused, { QStringLiteral("\"|\"") } },
        { "variable", dos.settings(sh), dos.game, jobFor(program, { QStringLiteral("%PATH%") }), false,
            game::DosRunStatus::Refused, { QStringLiteral("\"%\"") } },
        { "quote", dos.settings(sh), dos.game, jobFor(program, { QStringLiteral("\"x\"") }), false,
            game::DosRunStatus::Refused, {} },
        { "blank in a word", dos.settings(sh), dos.game, jobFor(program, { QStringLiteral("a b") }), false,
            game::DosRunStatus::Refused, {} },
        { "empty word", dos.settings(sh), dos.game, jobFor(program, { QString() }), false, game::DosRunStatus::Refused,
            {} },
        // 126 characters and the blank before them: one more than DOS passes on.
        { "command tail too long", dos.settings(sh), dos.game, jobFor(program, { QString(126, QLatin1Char('A')) }),
            false, game::DosRunStatus::Refused, { QStringLiteral("126") } },
        { "drive folder with a quote", game::DosSettings { sh, {}, {} }, quoted,
            jobFor(quoted + QStringLiteral("/GP2.EXE")), false, game::DosRunStatus::Refused,
            { QStringLiteral("double quote") } },
        { "no drive folder", game::DosSettings { sh, {}, {} }, QString(), jobFor(program), false,
            game::DosRunStatus::Refused, { QStringLiteral("Edit > DOS Settings...") } },
        { "DOSBox missing", dos.settings(QStringLiteral("velmora-no-such-dosbox")), dos.game, jobFor(program), false,
            game::DosRunStatus::DosBoxMissing,
            { QStringLiteral("\"velmora-no-such-dosbox\""), QStringLiteral("Edit > DOS Settings..."),
                QStringLiteral("dosbox") } },
        { "DOSBox path missing", dos.settings(QStringLiteral("/opt/none/dosbox")), dos.game, jobFor(program), true,
            game::DosRunStatus::DosBoxMissing, { QStringLiteral("/opt/none/dosbox") } },
        { "configuration missing", game::DosSettings { sh, dos.sandbox.path(QStringLiteral("none.conf")), dos.drive },
            dos.game, jobFor(program), false, game::DosRunStatus::Refused, { QStringLiteral("none.conf") } },
        { "staged files, not waited for", dos.settings(sh), dos.game, staged, true, game::DosRunStatus::Refused, {} },
    };
    // Drops this variable's share; from here only the copy of the job in cases keeps the folder.
    staged.workFolder.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::DosRunner runner(c.settings, c.gp2Dir);
        const game::DosRunResult result = c.detached ? runner.startDetached(c.job) : runner.run(c.job);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.message.isEmpty());
        for (const QString& word : c.words)
            EXPECT_TRUE(result.message.contains(word)) << result.message.toStdString();
    }
    // None of them left a work folder behind; the staged one goes with the last job that holds it.
    EXPECT_EQ(dos.workFolders(), QStringList { QStringLiteral("VELM0001") });
    cases.clear();
    EXPECT_TRUE(dos.workFolders().isEmpty());
}

// true and false are ordinary commands that end at once. true ends with 0, so only the lack of a
// status from the DOS side shows that nothing ran; false ends with 1, which is reported as
// DOSBox's own failure.
TEST(DosRunner, ADosBoxThatRunsNothingOrFailsIsTold)
{
    DosGame dos;
    const QString program = dos.put(QStringLiteral("GP2HIPIC.EXE"), "x");
    struct Case {
        const char* command;
        game::DosRunStatus status;
        const char* words;
    };
    const Case cases[] = {
        { "true", game::DosRunStatus::NotRun, "without running the DOS program" },
        { "false", game::DosRunStatus::DosBoxFailed, "exit status 1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        game::DosRunner runner(dos.settings(QLatin1String(c.command)), dos.game);
        const game::DosRunResult result = runner.run(jobFor(program));
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.message.contains(QLatin1String(c.words))) << result.message.toStdString();
        // exitStatus is the errorlevel of the DOS program and not DOSBox's exit code: false ended
        // with 1 and still it stays empty.
        EXPECT_FALSE(result.exitStatus.has_value());
    }
    EXPECT_TRUE(dos.workFolders().isEmpty());
}

// The application quitting ends every event loop, the run's wait too: DOSBox is stopped then, and
// the run still reports.
TEST(DosRunner, ARunWhoseWaitIsEndedFromOutsideStopsDosBoxAndReports)
{
    DosGame dos;
    const QString program = dos.put(QStringLiteral("GP2HIPIC.EXE"), "x");
    const QString slowDosBox = dos.sandbox.path(QStringLiteral("slow-dosbox"));
    // exec replaces the shell by sleep in the same process, so stopping the started process stops
    // the sleep too and leaves no child behind.
    writeFileBytes(slowDosBox, "#!/bin/sh\nexec sleep 60\n");
    ASSERT_TRUE(QFile::setPermissions(slowDosBox, QFile::permissions(slowDosBox) | QFileDevice::ExeOwner));
    game::DosRunner runner(dos.settings(slowDosBox), dos.game);
    // Set before run(), which blocks; it fires from the event loop that run() waits in.
    QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(0); });
    QElapsedTimer timer;
    timer.start();
    const game::DosRunResult result = runner.run(jobFor(program));
    // The script sleeps 60 seconds, so anything under 30 shows that it was stopped and not waited
    // for.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_EQ(result.status, game::DosRunStatus::Cancelled);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(dos.workFolders().isEmpty());
    // The exit stays asked for until an exec() of the application takes it: later tests wait again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(DosRunner, WithoutADisplaySdlIsToldToDrawNowhere)
{
    struct Case {
        const char* name;
        QStringList variables; // NAME=value
        const char* video; // expected SDL_VIDEODRIVER, "" for none
        const char* audio;
    };
    // An empty DISPLAY counts as no display. The two variables are filled in separately: with
    // SDL_VIDEODRIVER=kmsdrm and no display that choice stays, and audio still becomes dummy.
    const Case cases[] = {
        { "no display", {}, "dummy", "dummy" },
        { "X display", { QStringLiteral("DISPLAY=:0") }, "", "" },
        { "Wayland", { QStringLiteral("WAYLAND_DISPLAY=wayland-0") }, "", "" },
        { "empty DISPLAY", { QStringLiteral("DISPLAY=") }, "dummy", "dummy" },
        { "driver chosen", { QStringLiteral("SDL_VIDEODRIVER=kmsdrm") }, "kmsdrm", "dummy" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment base;
        base.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
        // Splits at the first equals sign: section 0 is the name, everything from section 1 on is
        // the value, so "DISPLAY=" gives a variable that is set but empty.
        for (const QString& variable : c.variables)
            base.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        const QProcessEnvironment environment = game::DosRunner::dosboxEnvironment(base);
        // value() returns an empty string for a variable that is not set, so "" in the table
        // covers that.
        EXPECT_EQ(environment.value(QStringLiteral("SDL_VIDEODRIVER")), QLatin1String(c.video));
        EXPECT_EQ(environment.value(QStringLiteral("SDL_AUDIODRIVER")), QLatin1String(c.audio));
        EXPECT_EQ(environment.value(QStringLiteral("PATH")), QStringLiteral("/usr/bin"));
        // A hidden run gets them whatever the display.
        const QProcessEnvironment hidden = game::DosRunner::dosboxEnvironment(base, true);
        EXPECT_EQ(hidden.value(QStringLiteral("SDL_VIDEODRIVER")), QStringLiteral("dummy"));
        EXPECT_EQ(hidden.value(QStringLiteral("SDL_AUDIODRIVER")), QStringLiteral("dummy"));
    }
}

// --- Runs in the real DOSBox.

TEST(DosRunnerInDosBox, AProgramsOutputAndErrorlevelAreKept)
{
    REQUIRE_DOSBOX();
    DosGame dos;
    const QString program = dos.put(QStringLiteral("gp2hipic.exe"), dosEchoProgram("HELLO FROM DOS:"));
    // The lowest level, one in the middle and the top of the errorlevel ladder. The program is
    // written anew for each under the same name, so the path in program stays valid.
    for (const int level : { 0, 7, 255 }) {
        SCOPED_TRACE(level);
        dos.put(QStringLiteral("gp2hipic.exe"), dosEchoProgram("HELLO FROM DOS:", static_cast<quint8>(level)));
        game::DosRunner runner(dos.settings(), dos.game);
        const game::DosRunResult result
            = runner.run(jobFor(program, { QStringLiteral("-q"), QStringLiteral("#17"), QStringLiteral("C:\\X.BMP") }));
        ASSERT_EQ(result.status, game::DosRunStatus::Ran) << result.message.toStdString();
        // DOS hands a program its command tail with the blank before the first word, which is why
        // a blank follows the colon here though the text put into the program has none.
        EXPECT_EQ(result.output, QByteArray("HELLO FROM DOS: -q #17 C:\\X.BMP"));
        EXPECT_EQ(result.exitStatus, std::optional<int>(level));
        EXPECT_EQ(result.succeeded(), level == 0);
        EXPECT_EQ(result.logPath, dos.sandbox.data() + QStringLiteral("/Dos/last-run.log"));
        EXPECT_EQ(readFileBytes(result.logPath), result.output);
        EXPECT_TRUE(readFileBytes(game::DosRunner::dosboxLogFilePath()).contains("DOSBox"));
        EXPECT_TRUE(dos.workFolders().isEmpty());
    }
}

TEST(DosRunnerInDosBox, ABatchFilesLinesAreCaughtAndItRunsInItsFolder)
{
    REQUIRE_DOSBOX();
    DosGame dos;
    dos.put(QStringLiteral("HELLO.COM"), dosEchoProgram("hello from com", 3));
    // CD without an argument prints the current folder, which tells where the batch file was
    // started. HELLO is given without a path and is found in that folder.
    const QString batch = dos.put(QStringLiteral("EXPORT.BAT"), "@ECHO OFF\r\nECHO first line\r\nCD\r\nHELLO a b\r\n");
    // The game folder is drive C: when no folder is set.
    game::DosRunner runner(game::DosSettings { QStringLiteral("dosbox"), {}, {} }, dos.game);
    const game::DosRunResult result = runner.run(jobFor(batch));
    ASSERT_EQ(result.status, game::DosRunStatus::Ran) << result.message.toStdString();
    EXPECT_EQ(result.output, QByteArray("first line\r\nC:\\\r\nhello from com a b"));
    // DOS keeps no errorlevel for us across the shell that caught the lines.
    EXPECT_FALSE(result.exitStatus.has_value());
    // An unknown errorlevel counts as success once the status is Ran, even though HELLO.COM ended
    // with 3.
    EXPECT_TRUE(result.succeeded());

    // With the folder above the game as drive C:, the batch file starts in C:\GP2.
    game::DosRunner parent(dos.settings(), dos.game);
    const game::DosRunResult inGame = parent.run(jobFor(batch));
    ASSERT_EQ(inGame.status, game::DosRunStatus::Ran) << inGame.message.toStdString();
    EXPECT_EQ(inGame.output, QByteArray("first line\r\nC:\\GP2\r\nhello from com a b"));
    EXPECT_TRUE(dos.workFolders().isEmpty());
}

TEST(DosRunnerInDosBox, FilesFromOutsideTheDriveAreStagedForTheRun)
{
    REQUIRE_DOSBOX();
    DosGame dos;
    const QString tool = dos.put(QStringLiteral("GP2HIPIC.EXE"), dosEchoProgram("picture:"));
    const QString outside = dos.sandbox.path(QStringLiteral("data/Bat"));
    // Export.bat lives in the data folder and names the staged picture by its DOS path.
    auto work = std::make_shared<game::DosWorkFolder>(game::DosDrive(dos.drive));
    writeFileBytes(dos.sandbox.path(QStringLiteral("Monaco large.bmp")), "BM");
    // Stages the long-named picture under a short name, P0001.BMP in VELM0001. It has to come
    // before Export.bat is written, because the batch file's text contains the resulting DOS path.
    const game::DosWorkFolder::StagedFile picture
        = work->stageFile(dos.sandbox.path(QStringLiteral("Monaco large.bmp")));
    writeFileBytes(outside + QStringLiteral("/Export.bat"),
        "@c:\\gp2\\gp2hipic.exe -q #1 " + picture.dosPath.toLower().toLatin1() + "\r\n");
    const game::DosWorkFolder::StagedFile batch = work->stageFile(outside + QStringLiteral("/Export.bat"));

    game::DosJob job = jobFor(batch.hostPath);
    job.workingDir = dos.game;
    // The job takes a share in the folder, which keeps the staged files on the drive for as long
    // as the job holds it.
    job.workFolder = work;
    game::DosRunner runner(dos.settings(), dos.game);
    const game::DosRunResult result = runner.run(job);
    ASSERT_EQ(result.status, game::DosRunStatus::Ran) << result.message.toStdString();
    EXPECT_EQ(result.output, QByteArray("picture: -q #1 c:\\velm0001\\p0001.bmp"));
    EXPECT_EQ(picture.dosPath, QStringLiteral("C:\\VELM0001\\P0001.BMP"));
    EXPECT_TRUE(QFileInfo::exists(tool));
    // The caller's folder stays while the caller holds it.
    EXPECT_EQ(dos.workFolders(), QStringList { QStringLiteral("VELM0001") });
    // Both shares have to go before the folder is removed. The runner is still alive here, so this
    // also shows that it keeps no share after the run.
    job.workFolder.reset();
    work.reset();
    EXPECT_TRUE(dos.workFolders().isEmpty());
}

TEST(DosRunnerInDosBox, TheConfigurationFileIsUsedWithoutItsAutoexec)
{
    REQUIRE_DOSBOX();
    DosGame dos;
    const QString program = dos.put(QStringLiteral("GP2.EXE"), dosEchoProgram("configured"));
    const QString conf = dos.sandbox.path(QStringLiteral("gp2.conf"));
    // The autoexec part would mount the same drive folder as D: and write AUTOEXEC.TXT into it.
    // -noautoexec has to suppress that part while the file itself is still loaded.
    writeFileBytes(conf,
        "[cpu]\ncycles=max\n[autoexec]\nmount d \"" + QFile::encodeName(dos.drive)
            + "\"\necho ran> d:\\AUTOEXEC.TXT\n");
    game::DosSettings settings = dos.settings();
    settings.configFile = conf;
    game::DosRunner runner(settings, dos.game);
    const game::DosRunResult result = runner.run(jobFor(program));
    ASSERT_EQ(result.status, game::DosRunStatus::Ran) << result.message.toStdString();
    EXPECT_EQ(result.output, QByteArray("configured"));
    EXPECT_TRUE(result.dosboxOutput.contains(conf)) << result.dosboxOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dos.drive + QStringLiteral("/AUTOEXEC.TXT")));
    // With a configuration of its own DOSBox writes no default one into the home folder.
    EXPECT_FALSE(QFileInfo::exists(dos.sandbox.home() + QStringLiteral("/.dosbox")));
}

TEST(DosRunnerInDosBox, TheWindowsFormReportsAndCanBeCancelled)
{
    REQUIRE_DOSBOX();
    DosGame dos;
    const QString program = dos.put(QStringLiteral("GP2HIPIC.EXE"), dosEchoProgram("async"));
    game::DosRunner runner(dos.settings(), dos.game);
    // start() returns at once, true when the run has begun; the result comes later through
    // finished or failed. The waits below therefore connect only after the call.
    ASSERT_TRUE(runner.start(jobFor(program, { QStringLiteral("-d") })));
    EXPECT_TRUE(runner.isRunning());
    // One run at a time.
    EXPECT_FALSE(runner.start(jobFor(program)));
    bool finished = false;
    // The refusal of the second start() is reported first, while the first run goes on. This wait
    // takes just that report and leaves the run's own for the next wait.
    std::optional<game::DosRunResult> refused = waitForRunner(runner, finished);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(finished);
    EXPECT_EQ(refused->status, game::DosRunStatus::Refused);

    std::optional<game::DosRunResult> ran = waitForRunner(runner, finished);
    ASSERT_TRUE(ran.has_value());
    EXPECT_TRUE(finished);
    EXPECT_EQ(ran->output, QByteArray("async -d"));
    EXPECT_EQ(ran->exitStatus, std::optional<int>(0));
    EXPECT_FALSE(runner.isRunning());

    const QString endless = dos.put(QStringLiteral("SPIN.COM"), dosEndlessProgram());
    ASSERT_TRUE(runner.start(jobFor(endless)));
    runner.cancel();
    std::optional<game::DosRunResult> cancelled = waitForRunner(runner, finished);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_FALSE(finished);
    EXPECT_EQ(cancelled->status, game::DosRunStatus::Cancelled);
    EXPECT_FALSE(cancelled->message.isEmpty());
    EXPECT_TRUE(dos.workFolders().isEmpty());

    // A refusal also comes as a signal.
    EXPECT_FALSE(runner.start(jobFor(dos.game + QStringLiteral("/MISSING.EXE"))));
    std::optional<game::DosRunResult> missing = waitForRunner(runner, finished);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->status, game::DosRunStatus::ProgramMissing);
}

// A detached run reports only that it was launched, so the file that the batch writes is the sign
// that it ran.
TEST(DosRunnerInDosBox, TheDetachedFormLeavesTheProgramRunning)
{
    REQUIRE_DOSBOX();
    DosGame dos;
    // No blank stands before >, as ECHO would write it into the file; the content is compared byte
    // for byte below.
    const QString batch = dos.put(QStringLiteral("RUNGAME.BAT"), "@ECHO OFF\r\nECHO started> C:\\GP2\\DONE.TXT\r\n");
    game::DosRunner runner(dos.settings(), dos.game);
    const game::DosRunResult result = runner.startDetached(jobFor(batch));
    ASSERT_EQ(result.status, game::DosRunStatus::Started) << result.message.toStdString();
    const QString done = dos.game + QStringLiteral("/DONE.TXT");
    QElapsedTimer clock;
    clock.start();
    // The file can exist before its text is in it, so the loop also waits for content.
    while (!QFileInfo(done).isFile() || readFileBytes(done).isEmpty()) {
        ASSERT_LT(clock.elapsed(), 60000) << "the detached DOSBox did not run the batch file";
        QThread::msleep(50);
    }
    EXPECT_EQ(readFileBytes(done), QByteArray("started\r\n"));
    EXPECT_TRUE(dos.workFolders().isEmpty());
}

} // namespace

} // namespace velmora::test
