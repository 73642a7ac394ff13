// The checksum against a plain read of the same bytes; goal: at least half the read's speed.
#include "game/corvex_library.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace velmora::bench {

namespace {

// The bytes are the same on every run. As 131 is odd, the low byte of i * 131 takes all 256 values
// before it repeats: 0, 131, 6 (262 & 0xFF), 137 and so on. The QFile closes on return, which
// flushes the bytes before a benchmark opens the path.
QString makeFile(QTemporaryDir& dir, qsizetype size)
{
    QString path = dir.filePath(QStringLiteral("track-%1.dat").arg(size));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131) & 0xFF);
    f.write(bytes);
    return path;
}

void BM_ReadFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, state.range(0));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
    // The total over all iterations, so the report gives bytes per second, the figure the goal
    // compares.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_CheckSum(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(game::corvex_library::checkSum(path));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

// Both run on the same sizes, 64 KiB and 4 MiB, so their speeds can be set side by side.
BENCHMARK(BM_ReadFile)->Arg(64 * 1024)->Arg(4 * 1024 * 1024);
BENCHMARK(BM_CheckSum)->Arg(64 * 1024)->Arg(4 * 1024 * 1024);

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    QCoreApplication app(argc, argv); // Corvex is found beside the executable
    // Takes the library's own flags out of argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
