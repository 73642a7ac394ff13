#include "harnix/runtime_error.h"
#include "track/cc_setup.h"
#include "track/pit_stop.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Any bytes as a track file: a pit-stop record is found only 324 bytes before a zero pair that lies
// wholly in the window (the last 3016 bytes but the final 16), with no later pair in it, starting
// at byte 0 or later; bytes and device agree. A record that reads writes back into the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray track(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const velmora::track::PitStopLocation found = velmora::track::locatePitStop(track);

    QBuffer buffer(&track);
    buffer.open(QIODevice::ReadOnly);
    const velmora::track::PitStopLocation again = velmora::track::locatePitStop(buffer);
    if (again.result != found.result || again.zeroPair != found.zeroPair || again.position != found.position)
        __builtin_trap();

    const qint64 L = track.size();
    const qint64 start = std::max<qint64>(0, L - velmora::track::kPitStopWindow);
    const qint64 end = L - velmora::track::kPitStopWindowEndGap; // one past the window's last byte
    if (found.zeroPair >= 0) {
        if (found.zeroPair < start || found.zeroPair + 2 > end)
            __builtin_trap();
        if (track[found.zeroPair] != '\0' || track[found.zeroPair + 1] != '\0')
            __builtin_trap();
    }
    // No pair after the one taken.
    for (qint64 i = std::max(start, found.zeroPair + 1); i + 2 <= end; ++i) {
        if (track[i] == '\0' && track[i + 1] == '\0')
            __builtin_trap();
    }
    if (!found.found()) {
        if (found.position != -1)
            __builtin_trap();
        return 0;
    }
    if (found.position != found.zeroPair - velmora::track::kPitStopBeforeZeroPair || found.position < 0
        || found.position + velmora::track::kPitStopSize > L)
        __builtin_trap();
    if (found.position < velmora::track::kCCPointerOffset + 4
        && found.position + velmora::track::kPitStopSize > velmora::track::kCCPointerOffset)
        __builtin_trap();

    const QByteArray record = track.mid(found.position, velmora::track::kPitStopSize);
    try {
        if (velmora::track::writePitStop(record, velmora::track::readPitStop(record)) != record)
            __builtin_trap();
    } catch (const velmora::harnix::RuntimeError&) {
    }
    return 0;
}
