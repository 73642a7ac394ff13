// The DOS step of an export: Export.bat of 16 slots' menu pictures (33 lines) run in the real
// DOSBox through our runner, with its per-line output and errorlevel files, beside a bare DOSBox
// run of the same lines. A few bytes of 8086 code stand in for gp2hipic.exe. Goal: within 1.1x
// of the bare run. Interleaved rounds, medians.
#include "game/dos_runner.h"
#include "game/dos_settings.h"
#include "game/game_install.h"
#include "harnix/file_tools.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "workflow/export_batch_run.h"
#include "workflow/season_export.h"

#include "support/dos_fixture.h"
#include "support/medians.h"
#include "support/no_dialogs.h"
#include "support/recording_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace velmora::bench {

namespace {

// Replaces whatever the file held, and closes it on return, so a DOSBox started later finds the
// bytes on disk.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// The constructor does the untimed work once: it builds a game folder and a season, exports it,
// and keeps the result. runOurs() and runBare() then replay the same batch lines in the same
// folder, so the difference between them is what the runner adds.
struct Setting {
    Setting()
    {
        // Set before any DOSBox starts, because child processes inherit the environment. HOME in
        // the temporary folder keeps the user's own DOSBox configuration out of the timing, and
        // SDL's dummy drivers let it run without a screen or sound.
        qputenv("VELMORA_DATA_DIR", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("SDL_VIDEODRIVER", "dummy");
        qputenv("SDL_AUDIODRIVER", "dummy");
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        gp2 = dir.filePath(QStringLiteral("gp2"));
        sample::SampleInstallationOptions options;
        options.sampleTracks = 16;
        options.picturesPerSize = 1;
        sample = writeSampleInstallation(gp2, options);
        writeFile(gp2 + QStringLiteral("/gp2hipic.exe"), test::dosEchoProgram("hipic"));
        season = dir.filePath(QStringLiteral("season.vls"));
        QByteArray content = "[Track 1]\r\n";
        for (int n = 1; n <= 16; ++n) {
            const QByteArray s = season::slotSection(n).toLatin1();
            // profileWrite returns the changed text, so each call must start from the result of
            // the one before.
            content = season::profileWrite(content, s, "BPic", sample.largePictures.first().toLatin1());
            content = season::profileWrite(content, s, "SPic", sample.smallPictures.first().toLatin1());
        }
        writeFile(season, content);

        workflow::ExportOptions chosen;
        chosen.slots.fill(true);
        chosen.check(workflow::ExportData::Pictures, true);
        game::GameInstall game { gp2, 0 };
        test::RecordingMessages messages;
        test::NoDialogs dialogs;
        harnix::FileTools files(dialogs);
        result = exportSeason(season, chosen, game, dir.filePath(QStringLiteral("program")), messages, files);

        // The same lines as a plain batch, run by DOSBox alone.
        QByteArray bare = "@ECHO OFF\r\n";
        // Each line overwrites BARE.LOG, so only the last line's output stays in it. The C: drive
        // is the gp2 folder that runBare() mounts.
        for (const QString& line : result.batchLines)
            bare += line.toLatin1() + " > C:\\BARE.LOG\r\n";
        writeFile(gp2 + QStringLiteral("/BARE.BAT"), bare);
    }

    // The runner and the batch are built anew on each call, so their setup counts in the measured
    // time. The batch needs the runner's drive before it can give its job, and finish() judges
    // what the run returned.
    bool runOurs()
    {
        game::DosRunner runner(game::DosSettings { game::defaultDosBoxCommand(), {}, {} }, gp2);
        workflow::ExportBatchRun batch(result, runner.drive(), gp2);
        return batch.finish(runner.run(batch.job())).ok;
    }

    // The -c commands run in order: mount the game folder, change to it, run the batch, leave.
    // CALL brings control back after BARE.BAT; without it EXIT would not be reached and the wait
    // below would not end.
    void runBare() const
    {
        QProcess dosbox;
        dosbox.setStandardOutputFile(QProcess::nullDevice());
        dosbox.setStandardErrorFile(QProcess::nullDevice());
        dosbox.start(QStandardPaths::findExecutable(QStringLiteral("dosbox")),
            { QStringLiteral("-noautoexec"), QStringLiteral("-c"), QStringLiteral("MOUNT C \"%1\"").arg(gp2),
                QStringLiteral("-c"), QStringLiteral("C:"), QStringLiteral("-c"), QStringLiteral("CALL C:\\BARE.BAT"),
                QStringLiteral("-c"), QStringLiteral("EXIT") });
        dosbox.waitForFinished(-1);
    }

    QTemporaryDir dir;
    QString gp2;
    QString season;
    sample::SampleInstallation sample;
    workflow::ExportResult result;
};

} // namespace

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    QCoreApplication app(argc, argv);
    // Checked before the Setting is built; a machine without DOSBox exits with 0, not as a
    // failure.
    if (!velmora::test::dosboxInstalled()) {
        std::printf("DOSBox is not installed: nothing to measure\n");
        return 0;
    }
    Setting s;
    std::vector<double> ours;
    std::vector<double> bare;
    bool ok = true;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        // runOurs() stands first so that it runs in every round. With ok first, one failed round
        // would short-circuit the later ones and record almost no time for them.
        ok = s.runOurs() && ok;
        ours.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        s.runBare();
        bare.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double oursMs = median(ours);
    const double bareMs = median(bare);
    std::printf(
        "Export.bat of %lld lines in DOSBox: ours %.0f ms, bare DOSBox %.0f ms (%.2fx; goal at most 1.1x: %s)%s\n",
        static_cast<long long>(s.result.batchLines.size()), oursMs, bareMs, oursMs / bareMs,
        oursMs <= 1.1 * bareMs ? "met" : "missed", ok ? "" : "; a run failed");
    // Only a failed run of ours gives exit code 1. A missed goal is just printed: 1150 ms against
    // 1000 ms reads 1.15x and "missed", yet still exits with 0.
    return ok ? 0 : 1;
}
