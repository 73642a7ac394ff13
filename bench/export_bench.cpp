// The export of a full season with every box ticked, restore point included, beside copying the
// game files it changes (gp2.exe, f1gstate.sav and the 16 slot files) with cp. Goal: the export
// within twice the cp. The same export in a game folder whose top and Circuits/ each hold 1,000 or
// 4,000 files it never touches; goal: within 1.2x of the export without them. Every export starts
// from the game as it came (the last one's restore point put back, untimed), and the restores of
// them are timed among the other files too.
#include "game/game_install.h"
#include "game/restore_game_files.h"
#include "game/restore_point_store.h"
#include "harnix/file_tools.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "workflow/season_export.h"

#include "support/medians.h"
#include "support/no_dialogs.h"
#include "support/recording_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace velmora::bench {

namespace {

// A generated installation, a season that fills all 16 slots with custom tracks, pictures, records
// and a GP2Edit file, and a program directory of its own for Export.bat.
struct Setting {
    explicit Setting(int others = 0)
    {
        gp2 = dir.filePath(QStringLiteral("gp2"));
        sample::SampleInstallationOptions options;
        options.sampleTracks = 16;
        options.picturesPerSize = 1;
        sample = writeSampleInstallation(gp2, options);
        addOtherFiles(gp2, others);
        addOtherFiles(QFileInfo(sample.circuits.first()).path(), others);
        program = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/Bat"));
        writeFile(gp2 + QStringLiteral("/gp2hipic.exe"), "tool");
        const QString patch = dir.filePath(QStringLiteral("patch.exe"));
        writeFile(patch, "patch");

        QByteArray content = "[Track 1]\r\n";
        const auto put = [&content](const QString& section, const char* key, const QString& value) {
            content = season::profileWrite(content, section.toLatin1(), key, value.toLatin1());
        };
        for (int n = 1; n <= 16; ++n) {
            const QString s = season::slotSection(n);
            put(s, "TPath", sample.tracks.at(n - 1));
            put(s, "Laps", QString::number(50 + n));
            put(s, "Ware", QString::number(20000 + n));
            put(s, "Length", QString::number(4000 + n));
            put(s, "Name", QStringLiteral("Ring %1").arg(n));
            put(s, "Country", QStringLiteral("Land %1").arg(n));
            put(s, "Adjective", QStringLiteral("Adj %1").arg(n));
            for (const char* kind : { "R", "Q" }) {
                const QString k = QLatin1String(kind);
                put(s, (k + QStringLiteral("Time")).toLatin1().constData(), QStringLiteral("1:2%1.456").arg(n % 10));
                put(s, (k + QStringLiteral("Date")).toLatin1().constData(), QStringLiteral("1999-06-19"));
                put(s, (k + QStringLiteral("Driver")).toLatin1().constData(), QStringLiteral("Driver %1").arg(n));
                put(s, (k + QStringLiteral("Team")).toLatin1().constData(), QStringLiteral("Team %1").arg(n));
            }
            put(s, "BPic", sample.largePictures.first());
            put(s, "SPic", sample.smallPictures.first());
        }
        put(QStringLiteral("Misc"), "ExePath", patch);
        put(QStringLiteral("Misc"), "Exe", QStringLiteral("CC DD"));
        put(QStringLiteral("Misc"), "Point", QStringLiteral("1006040302010000000000000000000000000000000000000000"));
        season = dir.filePath(QStringLiteral("season.vls"));
        writeFile(season, content);
        SaveMiscData(season::MiscSettings(), season);
    }

    // Files the export has nothing to do with, named in another case than the game's own; hard
    // links of one file, so that thousands cost little to make.
    static void addOtherFiles(const QString& folder, int count)
    {
        if (count == 0)
            return;
        const QString first = folder + QStringLiteral("/OTHER0000.DAT");
        writeFile(first, "other");
        const QByteArray target = QFile::encodeName(first);
        for (int i = 1; i < count; ++i) {
            const QByteArray link
                = QFile::encodeName(folder + QStringLiteral("/OTHER%1.DAT").arg(i, 4, 10, QLatin1Char('0')));
            if (::link(target.constData(), link.constData()) != 0)
                std::perror("link");
        }
    }

    // Replaces the content of an existing file. It creates no folders, so the parent must exist,
    // and the file is closed on return, ready for the next reader.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    // Restore points go to a data folder of our own, never the user's.
    void useOwnDataFolder() const { qputenv("VELMORA_DATA_DIR", dir.filePath(QStringLiteral("data")).toLocal8Bit()); }

    // An export of everything into the game as it came: a second export of the same season
    // would find most files as it wants them and write little.
    void runExport()
    {
        putBack();
        useOwnDataFolder();
        workflow::ExportOptions options;
        options.slots.fill(true);
        options.checked.fill(true);
        game::GameInstall game { gp2, 0 };
        const workflow::ExportResult result = exportSeason(season, options, game, program, messages, files);
        benchmark::DoNotOptimize(result);
        if (result.restorePointId.isEmpty()) {
            std::fprintf(stderr, "the export changed nothing\n");
            std::exit(1);
        }
        m_lastExport = result.restorePointId;
    }

    // Puts back what the last export changed, if that is not done yet.
    void putBack()
    {
        if (m_lastExport.isEmpty())
            return;
        useOwnDataFolder();
        const std::optional<game::RestorePoint> point = game::RestorePointStore(gp2).find(m_lastExport);
        if (!point) {
            std::fprintf(stderr, "no restore point %s\n", qPrintable(m_lastExport));
            std::exit(1);
        }
        benchmark::DoNotOptimize(game::restoreGameFiles(*point, gp2));
        m_lastExport.clear();
    }

    // The number is padded to two digits, so the names run from f1ct01.dat to f1ct16.dat.
    QStringList copyTargets() const
    {
        QStringList out;
        for (int n = 1; n <= 16; ++n)
            out << dir.filePath(QStringLiteral("copies/f1ct%1.dat").arg(n, 2, 10, QLatin1Char('0')));
        return out;
    }

    void copyTracks() const
    {
        const QStringList targets = copyTargets();
        for (int i = 0; i < 16; ++i) {
            // QFile::copy refuses to overwrite, so from the second run on the copy would fail
            // without this removal. Its cost is part of the measured time.
            QFile::remove(targets.at(i));
            QFile::copy(sample.tracks.at(i), targets.at(i));
        }
    }

    // With several sources cp needs an existing folder as its last argument, which setting()
    // provides. execute waits for cp to end, so the time includes starting a process;
    // BM_ProcessStart shows how much that is.
    void cpTracks() const
    {
        QStringList arguments = sample.tracks.mid(0, 16);
        arguments << dir.filePath(QStringLiteral("copies"));
        QProcess::execute(QStringLiteral("cp"), arguments);
    }

    // A restore point of those files alone, kept and dropped again (nothing changed).
    void makeRestorePoint() const
    {
        game::RestorePointStore store(gp2);
        game::RestorePoint point
            = store.create(QStringList { sample.gp2Exe, sample.stateFile } + sample.circuits, {}, {});
        benchmark::DoNotOptimize(store.finish(point));
    }

    // What a restore point must copy, with cp: the game files the export changes.
    void cpGameFiles() const
    {
        QStringList arguments = QStringList { sample.gp2Exe, sample.stateFile } + sample.circuits;
        // A folder apart from the one the track copies go to, so neither measurement overwrites
        // the other's files.
        arguments << dir.filePath(QStringLiteral("game-copies"));
        QProcess::execute(QStringLiteral("cp"), arguments);
    }

    QTemporaryDir dir;
    QString m_lastExport; // its restore point's id
    QString gp2;
    QString program;
    QString season;
    sample::SampleInstallation sample;
    test::RecordingMessages messages;
    test::NoDialogs dialogs;
    harnix::FileTools files { dialogs };
};

std::unique_ptr<Setting> newSetting(int others)
{
    auto s = std::make_unique<Setting>(others);
    QDir().mkpath(s->dir.filePath(QStringLiteral("copies")));
    QDir().mkpath(s->dir.filePath(QStringLiteral("game-copies")));
    return s;
}

Setting& setting(int others = 0)
{
    static std::map<int, std::unique_ptr<Setting>> settings;
    std::unique_ptr<Setting>& s = settings[others];
    if (!s)
        s = newSetting(others);
    return *s;
}

// Exports into the game as it came; putting the last one back is not timed.
void timeExports(benchmark::State& state, Setting& s)
{
    for (auto _ : state) {
        state.PauseTiming();
        s.putBack();
        state.ResumeTiming();
        s.runExport();
    }
}

void BM_ExportFullSeason(benchmark::State& state)
{
    timeExports(state, setting());
}

// state.range(0) other files in the game folder and as many in Circuits/.
void BM_ExportAmongOtherFiles(benchmark::State& state)
{
    timeExports(state, setting(static_cast<int>(state.range(0))));
}

// The restore of a full export, among state.range(0) other files in the game folder and as many in
// Circuits/; the export before each is not timed.
void BM_RestoreAmongOtherFiles(benchmark::State& state)
{
    Setting& s = setting(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.runExport();
        state.ResumeTiming();
        s.putBack();
    }
}

void BM_CopySixteenTracks(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state)
        s.copyTracks();
}

void BM_CpSixteenTracks(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state)
        s.cpTracks();
}

void BM_RestorePointOfTheGameFiles(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state)
        s.makeRestorePoint();
}

void BM_CpGameFiles(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state)
        s.cpGameFiles();
}

// Starts a program that does nothing, to show what part of the cp figures is process start and not
// copying.
void BM_ProcessStart(benchmark::State& state)
{
    for (auto _ : state)
        QProcess::execute(QStringLiteral("true"), {});
}

double processorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

BENCHMARK(BM_ExportFullSeason)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAmongOtherFiles)->Arg(0)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreAmongOtherFiles)->Arg(0)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySixteenTracks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpSixteenTracks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestorePointOfTheGameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpGameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStart)->Unit(benchmark::kMillisecond);

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    QCoreApplication app(argc, argv); // Corvex is found beside the executable
    // "--one-export=N[:K]": one export (or K) among N other files and nothing else, for strace or
    // perf; K of them tell their median.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--one-export=")) {
            const QList<QByteArray> numbers = argument.mid(13).split(':');
            Setting& s = setting(numbers.first().toInt());
            std::fprintf(stderr, "exporting\n");
            const int count = numbers.size() > 1 ? numbers.at(1).toInt() : 1;
            std::vector<double> times;
            for (int k = 0; k < count; ++k) {
                s.putBack();
                QElapsedTimer timer;
                timer.start();
                s.runExport();
                times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            }
            std::sort(times.begin(), times.end());
            if (count > 1)
                std::printf("%d exports among %s other files: median %.2f ms\n", count, numbers.first().constData(),
                    times[times.size() / 2]);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The comparison in one line, from medians.
    Setting& s = setting();
    const double ours = medianSeconds([&s] { s.runExport(); }, [&s] { s.putBack(); });
    const double copy = medianSeconds([&s] { s.copyTracks(); });
    const double cp = medianSeconds([&s] { s.cpTracks(); });
    const double cpGame = medianSeconds([&s] { s.cpGameFiles(); });
    const double restorePoint = medianSeconds([&s] { s.makeRestorePoint(); });
    const double start = medianSeconds([] { QProcess::execute(QStringLiteral("true"), {}); });
    std::printf(
        "Export of 16 slots, all boxes, with its restore point: %.2f ms; copying the 16 tracks: %.2f ms in "
        "process, %.2f ms with cp; cp of the game files it changes: %.2f ms, their restore point alone (flushed to "
        "the disk): %.2f ms; process start %.2f ms; goal: at most 2 x cp = %.2f ms (%s)\n",
        ours * 1e3, copy * 1e3, cp * 1e3, cpGame * 1e3, restorePoint * 1e3, start * 1e3, 2 * cpGame * 1e3,
        ours <= 2 * cpGame ? "met" : "missed");

    // Interleaved, and each round begins with another size, so that a drift of the machine (and the
    // file system's cost of the files the run before removed) falls on every size alike.
    // Settings of their own, so that none has a longer past of exports than the others.
    const int sizes[] = { 0, 1000, 4000 };
    std::map<int, std::unique_ptr<Setting>> fresh;
    for (const int others : sizes) {
        fresh[others] = newSetting(others);
        fresh[others]->runExport();
        fresh[others]->putBack();
    }
    // The processor time (ours and the kernel's for us) too: the wall time also waits for the disk.
    std::map<int, std::vector<double>> runs;
    std::map<int, std::vector<double>> cpuRuns;
    std::map<int, std::vector<double>> restoreRuns;
    for (int round = 0; round < 15; ++round) {
        for (int i = 0; i < 3; ++i) {
            const int others = sizes[(round + i) % 3];
            Setting& among = *fresh[others];
            const double cpuBefore = processorSeconds();
            QElapsedTimer timer;
            timer.start();
            among.runExport();
            runs[others].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
            cpuRuns[others].push_back(processorSeconds() - cpuBefore);
            timer.start();
            among.putBack();
            restoreRuns[others].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        }
    }
    const auto medians = [](const std::map<int, std::vector<double>>& all) {
        std::map<int, double> middle;
        for (const auto& [others, times] : all)
            middle[others] = median(times);
        return middle;
    };
    std::map<int, double> wall = medians(runs);
    std::map<int, double> cpu = medians(cpuRuns);
    std::printf("Export with 0 / 1,000 / 4,000 other files in the game folder and in Circuits/: %.2f / %.2f / %.2f ms; "
                "4,000 at %.2fx of none (goal: at most 1.2x, %s); processor time %.2f / %.2f / %.2f ms, 4,000 at "
                "%.2fx\n",
        wall[0] * 1e3, wall[1000] * 1e3, wall[4000] * 1e3, wall[4000] / wall[0],
        wall[4000] <= 1.2 * wall[0] ? "met" : "missed", cpu[0] * 1e3, cpu[1000] * 1e3, cpu[4000] * 1e3,
        cpu[4000] / cpu[0]);
    std::map<int, double> restored = medians(restoreRuns);
    std::printf("Restore of that export with 0 / 1,000 / 4,000 other files: %.2f / %.2f / %.2f ms; 4,000 at %.2fx of "
                "none\n",
        restored[0] * 1e3, restored[1000] * 1e3, restored[4000] * 1e3, restored[4000] / restored[0]);
    return 0;
}
