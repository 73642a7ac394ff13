#include "harnix/runtime_error.h"
#include "track/cc_setup.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as a track file: the locator finds the CC setup record wholly inside the file, before
// the checksum and clear of its own pointer, or nowhere, the same from bytes and from a device.
// A record that reads must write back into the same bytes but for the corrected low wings, and
// read back as the same fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray track(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<qint64> position = velmora::track::locateCCSetup(track);

    QBuffer buffer(&track);
    buffer.open(QIODevice::ReadOnly);
    if (velmora::track::locateCCSetup(buffer) != position)
        __builtin_trap();
    if (!position)
        return 0;
    if (*position < 0 || *position + velmora::track::kCCSetupSize > track.size() - 4)
        __builtin_trap();
    if (*position < velmora::track::kCCPointerOffset + 4
        && *position + velmora::track::kCCSetupSize > velmora::track::kCCPointerOffset)
        __builtin_trap();

    const QByteArray record = track.mid(*position, velmora::track::kCCSetupSize);
    velmora::track::CCSetupReading reading;
    try {
        reading = velmora::track::readCCSetup(record);
    } catch (const velmora::harnix::RuntimeError&) {
        return 0;
    }
    const QByteArray written = writeCCSetup(record, reading.setup);
    if (written.size() != velmora::track::kCCSetupSize)
        __builtin_trap();
    for (qsizetype i = 0; i < velmora::track::kCCSetupSize; ++i) {
        const bool correctedWing = (i == 1 || i == 2) && static_cast<quint8>(record[i]) < 152;
        if (!correctedWing && written[i] != record[i])
            __builtin_trap();
    }
    if (!(velmora::track::readCCSetup(written).setup == reading.setup))
        __builtin_trap();
    return 0;
}
