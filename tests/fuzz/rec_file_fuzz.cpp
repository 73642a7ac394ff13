#include "harnix/runtime_error.h"
#include "laptime/rec_file.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

bool sameTexts(const velmora::game::LapRecordTexts& a, const velmora::game::LapRecordTexts& b)
{
    return a.driver == b.driver && a.team == b.team && a.time == b.time && a.date == b.date;
}

bool sameRecords(const velmora::laptime::SeasonLapRecords& a, const velmora::laptime::SeasonLapRecords& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameTexts(a[i].qual, b[i].qual) || !sameTexts(a[i].race, b[i].race))
            return false;
    }
    return true;
}

} // namespace

// Any bytes as a lap record file: a file shorter than the 16 record pairs is refused with 62 and
// nothing else; every other one reads, and what it reads, exported over an empty block and read
// again, comes back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray original = bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const qint64 needed = velmora::game::kLapRecordFileBase + 16 * velmora::game::kLapRecordPairSize;
    velmora::laptime::SeasonLapRecords records;
    try {
        records = velmora::laptime::readRecFile(buffer);
    } catch (const velmora::harnix::RuntimeError& e) {
        if (e.number() != 62 || static_cast<qint64>(size) >= needed)
            __builtin_trap();
        return 0;
    }
    if (static_cast<qint64>(size) < needed || bytes != original)
        __builtin_trap();

    QByteArray image = recFileImage(QByteArray(velmora::laptime::kRecBlockSize, '\0'), records);
    if (image.size() != velmora::laptime::kRecImageSize)
        __builtin_trap();
    QBuffer again(&image);
    again.open(QIODevice::ReadOnly);
    if (!sameRecords(velmora::laptime::readRecFile(again), records))
        __builtin_trap();
    return 0;
}
