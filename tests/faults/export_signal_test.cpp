// velmtool stopped with SIGTERM while Export.bat runs in the real DOSBox: DOSBox is stopped, the
// work folders go, and the exit code and the message say what happened and how to go back.

#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "support/dos_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_gtest_printers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The folder names are matched by pattern, since the test does not know the name the export picks.
// Bare names come back, without the game folder in front. An empty list means that no work folder
// is there, which the end of the test relies on.
QStringList workFoldersIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("VELM*") }, QDir::Dirs | QDir::NoDotAndDotDot);
}

// True once a line's output file has been made in one of the work folders.
bool lineBegan(const QString& gameFolder, const QString& outputName)
{
    for (const QString& work : workFoldersIn(gameFolder)) {
        if (QFileInfo::exists(gameFolder + QLatin1Char('/') + work + QLatin1Char('/') + outputName))
            return true;
    }
    return false;
}

TEST(ExportSignalTest, SigtermWhileExportBatRunsStopsDosBoxClearsAwayAndEndsWith143)
{
    if (!dosboxInstalled())
        GTEST_SKIP() << "DOSBox is not installed (scripts/setup installs it)";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString root = scratch.path();
    const QString game = root + QStringLiteral("/game");
    writeSampleInstallation(game, sample::SampleInstallationOptions {});
    // The stand-in prints the picture; the patch marks gp2.exe (%1 is the game folder) and then
    // never ends, so the run is still going when the signal comes.
    writeFileBytes(game + QStringLiteral("/gp2hipic.exe"), dosCatProgram());
    const QString picture = root + QStringLiteral("/menu.bmp");
    writeFileBytes(picture, "slot three picture");
    const QString patch = root + QStringLiteral("/endless.bat");
    writeFileBytes(patch, "@ECHO OFF\r\nECHO PATCHED>>%1GP2.EXE\r\n:L\r\nGOTO L\r\n");
    const QString season = root + QStringLiteral("/season.vls");
    ASSERT_TRUE(QFile::copy(builtProgramDir() + QStringLiteral("/Mall.lda"), season));
    season::SaveIniValue(season::slotSection(3), QStringLiteral("BPic"), picture, season);
    season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), patch, season);
    season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Exe"), QStringLiteral("CC "), season);
    QDir().mkpath(root + QStringLiteral("/home"));

    QProcess velmtool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Data, registry and home all lie in the scratch folder, so that the run neither reads nor
    // changes those of whoever runs the test. SDL's dummy drivers let DOSBox run without a display
    // or a sound device.
    env.insert(QStringLiteral("VELMORA_DATA_DIR"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("VELMORA_REGISTRY"), root + QStringLiteral("/home/registry.reg"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/config"));
    env.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.remove(QStringLiteral("VELMORA_PROGRAM_DIR"));
    velmtool.setProcessEnvironment(env);
    velmtool.start(QStringLiteral(VELMORA_VELMTOOL),
        { QStringLiteral("season"), QStringLiteral("export"), season, QStringLiteral("--gp2"), game,
            QStringLiteral("--slots"), QStringLiteral("3"), QStringLiteral("--data"),
            QStringLiteral("pictures,gp2edit"), QStringLiteral("--run-dos") });
    ASSERT_TRUE(velmtool.waitForStarted(10000));

    // Line 2 is the patch: its output file is made as it starts.
    const QDeadlineTimer deadline(60000);
    while (
        !lineBegan(game, QStringLiteral("O002.TXT")) && !deadline.hasExpired() && velmtool.state() == QProcess::Running)
        QThread::msleep(50);
    // Asked again because the loop also ends at the deadline, with no output file made.
    ASSERT_TRUE(lineBegan(game, QStringLiteral("O002.TXT")))
        << "the patch line did not begin: " << velmtool.readAllStandardError().toStdString();
    ASSERT_EQ(velmtool.state(), QProcess::Running);

    velmtool.terminate(); // SIGTERM
    ASSERT_TRUE(velmtool.waitForFinished(30000));
    const QString out = QString::fromUtf8(velmtool.readAllStandardOutput());
    const QString err = QString::fromUtf8(velmtool.readAllStandardError());
    // A process killed by the signal itself would give CrashExit. NormalExit shows that velmtool
    // caught SIGTERM, cleared up and then ended on its own, with the shell's usual code for it:
    // 128 + 15 = 143.
    EXPECT_EQ(velmtool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmtool.exitCode(), 143) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("signal 15"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Ran without an error: line 1."))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Line 2 (the Gp2Edit file %1) was running when DOSBox was stopped.")
                                 .arg(QDir::toNativeSeparators(patch))))
        << err.toStdString();
    // The blank after %1 makes the match take in the whole folder path, with more of the command
    // following it.
    EXPECT_TRUE(err.contains(QStringLiteral("velmtool game restore %1 ").arg(game))) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Export.bat in DOSBox: 1 of 2 line(s) ran without an error")))
        << out.toStdString();
    EXPECT_EQ(workFoldersIn(game), QStringList());
    // A child process can outlive its parent, so the end of velmtool alone does not prove that
    // DOSBox is gone.
    EXPECT_EQ(dosboxesNaming(game), QStringList());
}

} // namespace

} // namespace velmora::test
