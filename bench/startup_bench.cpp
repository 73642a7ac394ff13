// Start-up as a user meets it, in one run: from the start of the process to the first paint of
// its window, for a bare QMainWindow of the same size, velm without a season and velm with a
// season of 16 tracks (offscreen); and the season-open path alone (working copy, tree, Track Data
// page) in process. Goals: season open at most 20 ms; velm at most 1.5 x the bare window; with a
// season at most 1.5 x the bare window + 20 ms.
#include "app/main_window.h"
#include "app/startup.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"

#include "support/no_dialogs.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace velmora::bench {

namespace {

// A sample installation, a season of its 16 tracks, and a registry and data folder of our own.
struct Setting {
    Setting()
    {
        gp2 = dir.filePath(QStringLiteral("gp2"));
        sample::SampleInstallationOptions options;
        options.sampleTracks = 16;
        sample = writeSampleInstallation(gp2, options);
        QByteArray content = "[Track 1]\r\n";
        for (int n = 1; n <= 16; ++n) {
            const QByteArray section = season::slotSection(n).toLatin1();
            content = season::profileWrite(content, section, "TPath", sample.tracks.at(n - 1).toLocal8Bit());
            content = season::profileWrite(content, section, "Name", "Ring " + QByteArray::number(n));
            content = season::profileWrite(content, section, "Laps", QByteArray::number(50 + n));
        }
        season = dir.filePath(QStringLiteral("season.vls"));
        QFile file(season);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        SaveMiscData(season::MiscSettings(), season);

        registry = dir.filePath(QStringLiteral("registry.reg"));
        QFile reg(registry);
        reg.open(QIODevice::WriteOnly);
        reg.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings]\r\n\"Gp2Path\"=\""
            + gp2.toLocal8Bit() + "\"\r\n");
        reg.close();
        data = dir.filePath(QStringLiteral("data"));
        qputenv("VELMORA_REGISTRY", registry.toLocal8Bit());
        qputenv("VELMORA_DATA_DIR", data.toLocal8Bit());
    }

    // On a display (X11, or Xvfb under xvfb-run) when `onDisplay`, else offscreen.
    QProcessEnvironment environment(bool onDisplay = false) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (onDisplay)
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        else
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMORA_TRACE_STARTUP"), QStringLiteral("exit"));
        env.insert(QStringLiteral("VELMORA_REGISTRY"), registry);
        env.insert(QStringLiteral("VELMORA_DATA_DIR"), data);
        // No desktop of this process's user is touched.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg")));
        return env;
    }

    QTemporaryDir dir;
    QString gp2;
    sample::SampleInstallation sample;
    QString season;
    QString registry;
    QString data;
};

Setting& setting()
{
    static Setting s;
    return s;
}

QString binary(const char* name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// The traced velm ends at once, so its working folder stays; a normal exit removes it, and the
// next start would otherwise pay for clearing it away.
void removeLeftRunFolders()
{
    const QString own = QStringLiteral("run-%1-").arg(QCoreApplication::applicationPid()); // the in-process window's
    QDir files(setting().data + QStringLiteral("/File"));
    for (const QFileInfo& left :
        files.entryInfoList({ QStringLiteral("run-*") }, QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (left.fileName().startsWith(own))
            continue;
        if (left.isDir())
            QDir(left.filePath()).removeRecursively();
        else
            QFile::remove(left.filePath());
    }
}

// Milliseconds from starting the program to its "window shown" line; -1 when it never came.
double startToShown(const QString& program, const QStringList& arguments, bool onDisplay = false)
{
    QProcess process;
    process.setProcessEnvironment(setting().environment(onDisplay));
    QElapsedTimer timer;
    timer.start();
    // Its stderr is read through the channel waitForReadyRead waits on.
    process.setReadChannel(QProcess::StandardError);
    process.start(program, arguments);
    QByteArray said;
    while (!said.contains("window shown")) {
        if (!process.waitForReadyRead(10000))
            return -1;
        said += process.readAllStandardError();
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(5000))
        process.kill();
    removeLeftRunFolders();
    return ms;
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double medianOf(int count, const std::function<double()>& run)
{
    std::vector<double> runs;
    runs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        runs.push_back(run());
    return median(runs);
}

// The window of the program, started as velm starts it, for the in-process season-open path.
struct OpenWindow {
    OpenWindow()
        : window(messages, dialogs)
    {
        app::runLoadSequence(window, QString());
    }
    test::RecordingMessages messages;
    test::NoDialogs dialogs;
    app::MainWindow window;
};

void BM_OpenSeason(benchmark::State& state)
{
    Setting& s = setting();
    OpenWindow open;
    for (auto _ : state)
        benchmark::DoNotOptimize(open.window.OpenCommandFile(s.season));
}

void BM_ProcessToWindowBare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(startToShown(binary("bare_window"), {}));
}

void BM_ProcessToWindowVelm(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(startToShown(binary("velm"), {}));
}

void BM_ProcessToWindowVelmWithSeason(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(startToShown(binary("velm"), { setting().season }));
}

} // namespace

BENCHMARK(BM_OpenSeason)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessToWindowBare)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ProcessToWindowVelm)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ProcessToWindowVelmWithSeason)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setting();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The figures and the goals in one line each, from medians.
    OpenWindow open;
    const double openMs = medianOf(15, [&open] {
        QElapsedTimer timer;
        timer.start();
        open.window.OpenCommandFile(setting().season);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    });
    const auto report = [](const char* where, bool onDisplay) {
        // Taken in turns, so a machine that slows down for a while weighs on all three alike.
        std::vector<double> bareRuns;
        std::vector<double> labelRuns;
        std::vector<double> velmRuns;
        std::vector<double> seasonRuns;
        for (int round = 0; round < 11; ++round) {
            bareRuns.push_back(startToShown(binary("bare_window"), {}, onDisplay));
            labelRuns.push_back(startToShown(binary("bare_window"), { QStringLiteral("--label") }, onDisplay));
            velmRuns.push_back(startToShown(binary("velm"), {}, onDisplay));
            seasonRuns.push_back(startToShown(binary("velm"), { setting().season }, onDisplay));
        }
        const double bare = median(bareRuns);
        const double label = median(labelRuns);
        const double velm = median(velmRuns);
        const double withSeason = median(seasonRuns);
        std::printf(
            "Process start to window shown (%s): bare QMainWindow %.1f ms, velm %.1f ms (%.2fx; goal 1.5x, %s), "
            "velm with the season %.1f ms (goal %.1f ms, %s)\n",
            where, bare, velm, velm / bare, velm <= 1.5 * bare ? "met" : "missed", withSeason, 1.5 * bare + 20,
            withSeason <= 1.5 * bare + 20 ? "met" : "missed");
        // What any text costs, for reading the goal: the same bare window with one label.
        std::printf("  for comparison (%s): the bare QMainWindow with one text label %.1f ms (%.2fx)\n", where, label,
            label / bare);
    };
    std::printf("Season open (16 tracks, in process): %.2f ms; goal at most 20 ms (%s)\n", openMs,
        openMs <= 20 ? "met" : "missed");
    report("offscreen", false);
    // On the display as well when there is one (xvfb-run scripts/bench, or a desktop session).
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        report("on the display", true);
    return 0;
}
