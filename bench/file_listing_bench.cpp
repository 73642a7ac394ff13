// Listing a folder of 10,000 entries (tracks, pictures, other files, folders) against `ls -l` of the
// same folder, process start included; goal: the listing within 3x of ls -l.
#include "track/file_listing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace velmora::bench {

namespace {

constexpr int kEntries = 10'000;

// One folder for every benchmark of the run: 40% tracks, 30% pictures, 20% other files, 10% folders.
const QString& folder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        for (int i = 0; i < kEntries; ++i) {
            const int kind = i % 10;
            const QString stem = QStringLiteral("Entry%1").arg(i, 5, 10, QLatin1Char('0'));
            if (kind == 9) {
                QDir(dir.path()).mkdir(stem);
                continue;
            }
            const char* ext = kind < 4 ? ".dat" : kind < 7 ? (kind % 2 == 0 ? ".bmp" : ".GIF") : ".txt";
            QFile file(dir.filePath(stem + QString::fromLatin1(ext)));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(100 + i % 5000, 'x'));
        }
        return dir.path();
    }();
    return path;
}

// `ls -l` of the folder, in seconds, the median of a few runs.
double lsLongSeconds()
{
    static const double seconds = [] {
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i) {
            QProcess ls;
            ls.setStandardOutputFile(QProcess::nullDevice());
            QElapsedTimer timer;
            timer.start();
            ls.start(QStringLiteral("ls"), { QStringLiteral("-l"), folder() });
            ls.waitForFinished(-1);
            runs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    }();
    return seconds;
}

void BM_ListFiles(benchmark::State& state)
{
    const QString& dir = folder();
    int rows = 0;
    for (auto _ : state) {
        const track::FileListing listing = track::ListFiles(dir, track::ListingMode::Everything);
        rows = static_cast<int>(listing.directories.size() + listing.files.size());
        benchmark::DoNotOptimize(listing.trackCount);
    }
    state.counters["rows"] = rows;
}

void BM_LsLong(benchmark::State& state)
{
    const QString& dir = folder();
    for (auto _ : state) {
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        ls.start(QStringLiteral("ls"), { QStringLiteral("-l"), dir });
        ls.waitForFinished(-1);
    }
}

} // namespace

BENCHMARK(BM_ListFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsLong)->Unit(benchmark::kMillisecond);

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The comparison in one line: the listing's median against ls -l's.
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(
            velmora::track::ListFiles(folder(), velmora::track::ListingMode::Everything).trackCount);
        runs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(runs.begin(), runs.end());
    const double ours = runs[runs.size() / 2];
    const double ls = lsLongSeconds();
    std::printf("ListFiles of %d entries: %.1f ms; ls -l: %.1f ms; ratio %.2f (goal: at most 3)\n", kEntries,
        ours * 1e3, ls * 1e3, ours / ls);
    return 0;
}
