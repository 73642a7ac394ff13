// The file manager on a big track folder: from the start of the process to the first paint of its
// window, velm with the file manager on a folder of 1, 5,000 and 20,000 tracks against a plain Qt
// list of the same folder in three columns (plain_file_list). The folders hold one real track file
// linked under every name. Runs are taken in turns and reported as medians; the cost each file adds
// is the slope from 1 to 20,000 tracks. Goal: velm's cost per file at most 1.3x the plain list's.
// With VELMORA_BENCH_OTHER_VELM naming another velm binary, that one is measured too, for a figure
// before and after a change.
#include "sample/sample_installation.h"
#include "support/medians.h"
#include "support/program_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace velmora::bench {

namespace {

constexpr std::array<int, 3> kSizes { 1, 5'000, 20'000 };

// A sample installation for velm's game folder, and per size a track folder and a registry whose
// TrackPath names it.
struct Setting {
    Setting()
    {
        sample::SampleInstallationOptions options;
        options.sampleTracks = 1;
        const sample::SampleInstallation installed
            = writeSampleInstallation(dir.filePath(QStringLiteral("gp2")), options);
        const QByteArray track = QFile::encodeName(installed.tracks.first());
        for (size_t i = 0; i < kSizes.size(); ++i) {
            const QString folder = dir.filePath(QStringLiteral("tracks%1").arg(kSizes[i]));
            QDir().mkpath(folder);
            for (int n = 1; n <= kSizes[i]; ++n) {
                const QByteArray name
                    = QFile::encodeName(folder + QStringLiteral("/track%1.dat").arg(n, 5, 10, QLatin1Char('0')));
                if (::link(track.constData(), name.constData()) != 0)
                    std::fprintf(stderr, "cannot link %s\n", name.constData());
            }
            folders[i] = folder;
            registries[i] = dir.filePath(QStringLiteral("registry%1.reg").arg(kSizes[i]));
            QFile reg(registries[i]);
            reg.open(QIODevice::WriteOnly);
            reg.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings]\r\n\"Gp2Path\"=\""
                + QFile::encodeName(dir.filePath(QStringLiteral("gp2"))) + "\"\r\n\"TrackPath\"=\""
                + QFile::encodeName(folder) + "/\"\r\n");
        }
    }

    QProcessEnvironment environment(size_t size) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMORA_TRACE_STARTUP"), QStringLiteral("exit"));
        env.insert(QStringLiteral("VELMORA_REGISTRY"), registries[size]);
        env.insert(QStringLiteral("VELMORA_DATA_DIR"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg")));
        return env;
    }

    QTemporaryDir dir;
    std::array<QString, kSizes.size()> folders;
    std::array<QString, kSizes.size()> registries;
};

Setting& setting()
{
    static Setting s;
    return s;
}

double startToShown(const QString& program, const QStringList& arguments, size_t size)
{
    const double ms = millisecondsToShown(program, arguments, setting().environment(size), 20000);
    removeLeftRunFolders(setting().dir.filePath(QStringLiteral("data/File")));
    return ms;
}

// A program as the report starts it; the plain list is given the folder, velm finds it in its
// registry.
struct Start {
    const char* label;
    QString program;
    bool takesFolder;
};

double startToShown(const Start& start, size_t size)
{
    const QStringList arguments = start.takesFolder ? QStringList { setting().folders[size] } : QStringList {};
    return startToShown(start.program, arguments, size);
}

void BM_FirstPaintPlainList(benchmark::State& state)
{
    const Start plain { "plain list", builtProgram("plain_file_list"), true };
    for (auto _ : state)
        benchmark::DoNotOptimize(startToShown(plain, static_cast<size_t>(state.range(0))));
}

void BM_FirstPaintVelm(benchmark::State& state)
{
    const Start velm { "velm", builtProgram("velm"), false };
    for (auto _ : state)
        benchmark::DoNotOptimize(startToShown(velm, static_cast<size_t>(state.range(0))));
}

} // namespace

// The argument is the index into kSizes.
BENCHMARK(BM_FirstPaintPlainList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintVelm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    QCoreApplication app(argc, argv);
    setting();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<Start> starts { { "plain list", builtProgram("plain_file_list"), true },
        { "velm", builtProgram("velm"), false } };
    const QString other = qEnvironmentVariable("VELMORA_BENCH_OTHER_VELM");
    if (!other.isEmpty())
        starts.push_back({ "other velm", other, false });

    // In turns, every program on every folder in each round, each round beginning elsewhere, so
    // that a machine slowing down for a while weighs on all alike.
    const size_t count = starts.size() * kSizes.size();
    std::vector<std::vector<double>> runs(count);
    constexpr int kRounds = 11;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < count; ++i) {
            const size_t at = (i + static_cast<size_t>(round) * (starts.size() + 1)) % count;
            QThread::msleep(30);
            runs[at].push_back(startToShown(starts[at / kSizes.size()], at % kSizes.size()));
        }
    }

    std::printf(
        "\nProcess start to first paint with the folder listed, offscreen, median of %d runs in turns\n", kRounds);
    std::printf("  %-12s", "tracks");
    for (int size : kSizes)
        std::printf(" %9d", size);
    std::printf("   per file\n");
    std::vector<double> perFile(starts.size());
    for (size_t p = 0; p < starts.size(); ++p) {
        std::array<double, kSizes.size()> ms {};
        bool complete = true;
        for (size_t s = 0; s < kSizes.size(); ++s) {
            const std::vector<double>& taken = runs[p * kSizes.size() + s];
            complete = complete && std::count(taken.begin(), taken.end(), -1.0) == 0;
            ms[s] = median(taken);
        }
        perFile[p] = (ms.back() - ms.front()) * 1e3 / (kSizes.back() - kSizes.front());
        std::printf("  %-12s", starts[p].label);
        for (double m : ms)
            std::printf(" %6.1f ms", m);
        std::printf("   %5.2f us%s\n", perFile[p], complete ? "" : " (a run never reached its paint)");
    }
    for (size_t p = 1; p < starts.size(); ++p) {
        const double ratio = perFile[p] / perFile[0];
        std::printf("  %s: %.2fx the plain list's cost per file; goal at most 1.3x (%s)\n", starts[p].label, ratio,
            ratio <= 1.3 ? "met" : "missed");
    }
    return 0;
}
