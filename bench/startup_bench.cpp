// Start-up as a user meets it: from the start of the process to the first paint of its window,
// for a bare QMainWindow with a menu bar, a label and a status bar, velm without a season and velm
// with a season of 16 tracks; offscreen, and on the display (X11, or Xvfb under xvfb-run) with the
// desktop's icon themes as Debian installs them (hicolor alone, Adwaita as a GNOME desktop sets it,
// the same themes without their icon caches) and with no icon folders at all. Runs are taken in
// turns and reported as medians, with the file-system look-ups made before the first paint
// (counted by strace). Also the season-open path alone (working copy, tree, Track Data page) in
// process. Goals: velm at most 1.3 x the bare window, with a season at most that + 20 ms; fewer
// than 2,000 look-ups; season open at most 20 ms.
#include "app/main_window.h"
#include "app/startup.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"

#include "support/medians.h"
#include "support/no_dialogs.h"
#include "support/recording_messages.h"

#include "support/program_start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <utility>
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

// What the traced starts left; the in-process window's own folder stays.
void removeLeftTracedFolders()
{
    removeLeftRunFolders(
        setting().data + QStringLiteral("/File"), QStringLiteral("run-%1-").arg(QCoreApplication::applicationPid()));
}

double startToShown(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    const double ms = millisecondsToShown(program, arguments, environment, 10000);
    removeLeftTracedFolders();
    return ms;
}

double startToShown(const QString& program, const QStringList& arguments = {})
{
    return startToShown(program, arguments, setting().environment());
}

const char* const kLookups = "access,stat,newfstatat,statx,openat";

// The file-system look-ups (kLookups) the program makes from its start to its first paint, where
// it ends; -1 without strace.
long lookupsToShown(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    static const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return -1;
    const QString summary = setting().dir.filePath(QStringLiteral("strace-summary"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strace,
        QStringList { QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-o"), summary, QStringLiteral("-e"),
            QStringLiteral("trace=") + QLatin1String(kLookups), program }
            + arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        return -1;
    }
    removeLeftTracedFolders();
    const QByteArray said = process.readAll();
    QFile file(summary);
    if (!said.contains("window shown") || !file.open(QIODevice::ReadOnly))
        return -1;
    // "100.00    0.004290           2      1980       163 total": the calls are the fourth column
    // (the errors column stays empty when there were none).
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() >= 5 && columns.last() == "total")
            return columns.at(3).toLong();
    }
    return -1;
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
        benchmark::DoNotOptimize(startToShown(builtProgram("bare_window"), {}));
}

void BM_ProcessToWindowVelm(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(startToShown(builtProgram("velm"), {}));
}

void BM_ProcessToWindowVelmWithSeason(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(startToShown(builtProgram("velm"), { setting().season }));
}

// Where the programs start: offscreen, or on the display with the icon themes given by these
// variables.
struct Condition {
    QString name;
    bool onDisplay;
    std::vector<std::pair<QString, QString>> variables;
};

QStringList systemDataDirs()
{
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    return dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The system's data folders again, as links, with every icon theme's icon-theme.cache left out:
// Qt then looks for each icon in each folder of a theme, as on a machine whose caches are stale.
QString makeDataDirsWithoutIconCaches()
{
    QStringList mirrors;
    int n = 0;
    for (const QString& dir : systemDataDirs()) {
        const QString mirror = setting().dir.filePath(QStringLiteral("uncached/%1").arg(n++));
        QDir().mkpath(mirror);
        const QDir data(dir);
        for (const QFileInfo& entry : data.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.fileName() != QLatin1String("icons")) {
                QFile::link(entry.filePath(), mirror + QLatin1Char('/') + entry.fileName());
                continue;
            }
            for (const QFileInfo& theme : QDir(entry.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QString themeMirror = mirror + QStringLiteral("/icons/") + theme.fileName();
                QDir().mkpath(themeMirror);
                for (const QFileInfo& part :
                    QDir(theme.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
                    if (part.fileName() != QLatin1String("icon-theme.cache"))
                        QFile::link(part.filePath(), themeMirror + QLatin1Char('/') + part.fileName());
                }
            }
        }
        mirrors << mirror;
    }
    return mirrors.join(QLatin1Char(':'));
}

const QString& dataDirsWithoutIconCaches()
{
    static const QString dirs = makeDataDirsWithoutIconCaches();
    return dirs;
}

std::vector<Condition> conditions(bool display)
{
    std::vector<Condition> all { { QStringLiteral("offscreen"), false, {} } };
    if (!display)
        return all;
    const QString gnome = QStringLiteral("XDG_CURRENT_DESKTOP");
    const QString dataDirs = QStringLiteral("XDG_DATA_DIRS");
    const QString empty = setting().dir.filePath(QStringLiteral("no-data"));
    QDir().mkpath(empty);
    all.push_back({ QStringLiteral("display, no desktop theme (hicolor)"), true, { { gnome, QString() } } });
    all.push_back({ QStringLiteral("display, Adwaita (GNOME)"), true, { { gnome, QStringLiteral("GNOME") } } });
    all.push_back({ QStringLiteral("display, hicolor, no icon caches"), true,
        { { gnome, QString() }, { dataDirs, dataDirsWithoutIconCaches() } } });
    all.push_back({ QStringLiteral("display, Adwaita, no icon caches"), true,
        { { gnome, QStringLiteral("GNOME") }, { dataDirs, dataDirsWithoutIconCaches() } } });
    all.push_back({ QStringLiteral("display, no icon folders"), true, { { gnome, QString() }, { dataDirs, empty } } });
    return all;
}

QProcessEnvironment environmentOf(const Condition& condition)
{
    QProcessEnvironment env = setting().environment(condition.onDisplay);
    // What else picks Qt's desktop theme, and so its icon theme, is the condition's alone.
    for (const char* chooser : { "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
             "QT_QPA_PLATFORMTHEME", "QT_QPA_SYSTEM_ICON_THEME" })
        env.remove(QLatin1String(chooser));
    for (const auto& [name, value] : condition.variables) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    return env;
}

// A program as the report starts it.
struct Start {
    const char* label;
    const char* binary;
    QStringList arguments;
};

} // namespace

BENCHMARK(BM_OpenSeason)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessToWindowBare)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ProcessToWindowVelm)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ProcessToWindowVelmWithSeason)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    // On a display (xvfb-run scripts/bench, or a desktop session) the programs are also started there.
    const bool display = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setting();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The figures and the goals, from medians.
    OpenWindow open;
    const double openMs = medianOf(15, [&open] {
        QElapsedTimer timer;
        timer.start();
        open.window.OpenCommandFile(setting().season);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    });
    std::printf("Season open (16 tracks, in process): %.2f ms; goal at most 20 ms (%s)\n", openMs,
        openMs <= 20 ? "met" : "missed");

    const std::vector<Condition> all = conditions(display);
    constexpr size_t kStarts = 3;
    const Start starts[kStarts] = {
        { "bare window", "bare_window", {} },
        { "velm", "velm", {} },
        { "velm SEASON", "velm", { setting().season } },
    };
    // Taken in turns, every program under every condition in each round, so a machine that slows
    // down for a while weighs on all alike.
    // Each round begins at another program, so none always follows the same one; and each start
    // waits a moment first, for the display server to finish with the last program's window.
    std::vector<std::array<std::vector<double>, kStarts>> runs(all.size());
    constexpr int kRounds = 11;
    for (int round = 0; round < kRounds; ++round) {
        const size_t count = all.size() * kStarts;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = (i + static_cast<size_t>(round) * (kStarts + 1)) % count;
            const size_t c = at / kStarts;
            const size_t p = at % kStarts;
            QThread::msleep(30);
            runs[c][p].push_back(
                startToShown(builtProgram(starts[p].binary), starts[p].arguments, environmentOf(all[c])));
        }
    }
    std::printf("\nProcess start to first paint, median of %d runs in turns; file-system look-ups before it (%s)\n",
        kRounds, kLookups);
    bool lookupsCounted = true;
    for (size_t c = 0; c < all.size(); ++c) {
        std::array<double, kStarts> ms {};
        std::array<long, kStarts> lookups {};
        for (size_t p = 0; p < kStarts; ++p) {
            if (std::count(runs[c][p].begin(), runs[c][p].end(), -1.0) > 0)
                std::printf("  (%s, %s: a run never reached its paint)\n", qPrintable(all[c].name), starts[p].label);
            ms[p] = median(runs[c][p]);
            lookups[p] = lookupsToShown(builtProgram(starts[p].binary), starts[p].arguments, environmentOf(all[c]));
            lookupsCounted = lookupsCounted && lookups[p] >= 0;
        }
        const double bare = ms[0];
        std::printf("  %s:\n", qPrintable(all[c].name));
        for (size_t p = 0; p < kStarts; ++p) {
            std::printf("    %-12s %7.1f ms", starts[p].label, ms[p]);
            if (p > 0)
                std::printf(" (%.2fx)", ms[p] / bare);
            if (lookups[p] >= 0)
                std::printf(", %ld look-ups", lookups[p]);
            std::printf("\n");
        }
        const double goal = 1.3 * bare;
        std::printf("    goals: velm at most %.1f ms (1.3x, %s), with the season at most %.1f ms (%s)", goal,
            ms[1] <= goal ? "met" : "missed", goal + 20, ms[2] <= goal + 20 ? "met" : "missed");
        if (lookups[1] >= 0 && lookups[2] >= 0)
            std::printf(", fewer than 2,000 look-ups (%s)", std::max(lookups[1], lookups[2]) < 2000 ? "met" : "missed");
        std::printf("\n");
    }
    if (!lookupsCounted)
        std::printf("  (look-ups not counted: strace is not installed, or a traced run did not reach its paint)\n");
    if (!display)
        std::printf("  (no display: run under xvfb-run for the figures on one)\n");
    return 0;
}
