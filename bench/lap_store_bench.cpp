// Listing a lap time store of 32,767 lines (the most the list shows) beside one plain read of the
// same file: the core listing (one bulk read into the page model) and the page's whole load with its
// view; goal: under 0.1 s and within 5x of the plain read. A line-by-line read into texts is shown
// too, as the least a listing of the records costs. Deleting a record from and adding one to the
// full store as velmtool's laps delete and laps add do (one read, one write), beside the read-twice
// way they replaced and beside sed -i 1d.
#include "harnix/lap_time_store.h"
#include "laptime/lap_time_list_model.h"
#include "laptime/ui/lap_time_page.h"

#include "support/medians.h"
#include "support/recording_messages.h"

#include <QApplication>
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

constexpr int kLines = 32'767;

// The page asks nothing while listing a store of this size; a message would be a fault here.
test::RecordingMessages noMessages()
{
    test::RecordingMessages messages;
    messages.onShow = [](const test::RecordingMessages::Shown& box) {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box.text));
    };
    return messages;
}

// One program directory for the run, its Time.lda full of lines the dialog could have written.
const QString& programDir()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QByteArray content;
        for (int i = 0; i < kLines; ++i) {
            content += QStringLiteral("%1:%2.%3;19%4-0%5-1%6;%7;Driver Number %8;Team %9;Track of the Season %10\r\n")
                           .arg(1 + i % 3)
                           .arg(10 + i % 50)
                           .arg(100 + i % 900)
                           .arg(70 + i % 30)
                           .arg(1 + i % 9)
                           .arg(i % 10)
                           .arg(i % 2 == 0 ? QStringLiteral("Qual") : QStringLiteral("Race"))
                           .arg(i)
                           .arg(i % 1000)
                           .arg(i % 16 + 1)
                           .toLatin1();
        }
        QFile file(dir.filePath(QStringLiteral("Time.lda")));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return dir.path();
    }();
    return path;
}

QString storeFile()
{
    return programDir() + QStringLiteral("/Time.lda");
}

qsizetype plainRead()
{
    QFile file(storeFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().size();
}

// The same file read once line by line into texts, the least any listing of its records does.
qsizetype lineRead()
{
    QFile file(storeFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QStringList lines;
    while (!file.atEnd())
        lines << QString::fromLatin1(file.readLine()).chopped(2);
    return lines.size();
}

int coreListing(laptime::LapTimeListModel& model)
{
    model.setLines(harnix::LapTimeStore().getAllRecords(storeFile()));
    return model.rowCount();
}

// A fresh copy of the full store to change.
QString workCopy()
{
    QString work = programDir() + QStringLiteral("/Work.lda");
    QFile::remove(work);
    QFile::copy(storeFile(), work);
    return work;
}

QString tempFile()
{
    return programDir() + QStringLiteral("/tmpTime.lda");
}

const QString kRecord = QStringLiteral("1:11.111;2000-01-01;Qual;Ann;Works;Monza");

void deleteOnce(const QString& work)
{
    qint32 count = 0;
    benchmark::DoNotOptimize(harnix::LapTimeStore().TakeRecord(work, tempFile(), 0, count));
}

// The read of the whole list for the record's text, then DeleteRecord's own read.
void deleteReadingTwice(const QString& work)
{
    const harnix::LapTimeStore laps;
    benchmark::DoNotOptimize(laps.getAllRecords(work));
    laps.DeleteRecord(work, tempFile(), 0);
}

void sedDelete(const QString& work)
{
    QProcess::execute(QStringLiteral("sed"), { QStringLiteral("-i"), QStringLiteral("1d"), work });
}

void addOnce(const QString& work)
{
    benchmark::DoNotOptimize(harnix::LapTimeStore().SaveNewCounted(work, kRecord));
}

// The append, then a count read after it.
void addThenCount(const QString& work)
{
    const harnix::LapTimeStore laps;
    laps.SaveNew(work, kRecord);
    benchmark::DoNotOptimize(laps.RecCount(work));
}

void runOnCopies(benchmark::State& state, void (*change)(const QString&))
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString work = workCopy();
        state.ResumeTiming();
        change(work);
    }
}

void BM_Delete(benchmark::State& state)
{
    runOnCopies(state, deleteOnce);
}
void BM_DeleteReadingTwice(benchmark::State& state)
{
    runOnCopies(state, deleteReadingTwice);
}
void BM_SedDelete(benchmark::State& state)
{
    runOnCopies(state, sedDelete);
}
void BM_Add(benchmark::State& state)
{
    runOnCopies(state, addOnce);
}
void BM_AddThenCount(benchmark::State& state)
{
    runOnCopies(state, addThenCount);
}

// Each change on a fresh copy of the full store, which is not timed.
double medianOnCopies(void (*change)(const QString&))
{
    QString work;
    return medianSeconds([&] { change(work); }, [&] { work = workCopy(); });
}

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRead());
}

void BM_LineRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(lineRead());
}

void BM_CoreListing(benchmark::State& state)
{
    laptime::LapTimeListModel model;
    int rows = 0;
    for (auto _ : state)
        rows = coreListing(model);
    state.counters["rows"] = rows;
}

void BM_PageLoad(benchmark::State& state)
{
    test::RecordingMessages messages = noMessages();
    const harnix::LapTimeStore laps;
    laptime::ui::LapTimePage page(messages, laps, programDir());
    page.resize(400, 300);
    page.show();
    for (auto _ : state) {
        page.LoadTimeData();
        QCoreApplication::processEvents(); // the view lays out its rows
    }
    state.counters["rows"] = page.listModel()->rowCount();
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteReadingTwice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SedDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddThenCount)->Unit(benchmark::kMillisecond);

} // namespace velmora::bench

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The comparison in one line each: medians against the plain read's.
    const double read = medianSeconds([] { benchmark::DoNotOptimize(plainRead()); });
    const double lines = medianSeconds([] { benchmark::DoNotOptimize(lineRead()); });
    velmora::laptime::LapTimeListModel model;
    const double core = medianSeconds([&model] { benchmark::DoNotOptimize(coreListing(model)); });
    auto messages = noMessages();
    const velmora::harnix::LapTimeStore laps;
    velmora::laptime::ui::LapTimePage page(messages, laps, programDir());
    page.show();
    const double load = medianSeconds([&page] {
        page.LoadTimeData();
        QCoreApplication::processEvents();
    });
    std::printf(
        "Plain read of %d lines: %.2f ms; read line by line into texts: %.2f ms\n", kLines, read * 1e3, lines * 1e3);
    std::printf(
        "Core listing: %.2f ms, %.1fx the plain read, %.2fx the line read\n", core * 1e3, core / read, core / lines);
    std::printf("Page load: %.2f ms, %.1fx the plain read, %.2fx the line read (goal: under 100 ms, at most 5x)\n",
        load * 1e3, load / read, load / lines);
    const double remove = medianOnCopies(deleteOnce);
    const double removeTwice = medianOnCopies(deleteReadingTwice);
    const double sed = medianOnCopies(sedDelete);
    std::printf("Delete of the first record: %.2f ms (read twice: %.2f ms); sed -i 1d: %.2f ms, %.1fx\n", remove * 1e3,
        removeTwice * 1e3, sed * 1e3, remove / sed);
    const double add = medianOnCopies(addOnce);
    const double addCount = medianOnCopies(addThenCount);
    std::printf("Add with its count: %.2f ms (append, then a count read: %.2f ms)\n", add * 1e3, addCount * 1e3);
    return 0;
}
