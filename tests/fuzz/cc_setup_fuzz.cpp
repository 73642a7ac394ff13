#include "harnix/runtime_error.h"
#include "namespaces.h"
#include "track/cc_setup.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace velmora::test;

// Any bytes as a track file: the locator finds the CC setup record wholly inside the file, before
// the checksum and clear of its own pointer, or nowhere, the same from bytes and from a device.
// A record that reads must write back into the same bytes but for the corrected low wings, and
// read back as the same fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray track(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<qint64> position = locateCCSetup(track);

    QBuffer buffer(&track);
    buffer.open(QIODevice::ReadOnly);
    if (locateCCSetup(buffer) != position)
        __builtin_trap();
    if (!position)
        return 0;
    if (*position < 0 || *position + kCCSetupSize > track.size() - 4)
        __builtin_trap();
    if (*position < kCCPointerOffset + 4 && *position + kCCSetupSize > kCCPointerOffset)
        __builtin_trap();

    const QByteArray record = track.mid(*position, kCCSetupSize);
    CCSetupReading reading;
    try {
        reading = readCCSetup(record);
    } catch (const RuntimeError&) {
        return 0;
    }
    const QByteArray written = writeCCSetup(record, reading.setup);
    if (written.size() != kCCSetupSize)
        __builtin_trap();
    for (qsizetype i = 0; i < kCCSetupSize; ++i) {
        const bool correctedWing = (i == 1 || i == 2) && static_cast<quint8>(record[i]) < 152;
        if (!correctedWing && written[i] != record[i])
            __builtin_trap();
    }
    if (!(readCCSetup(written).setup == reading.setup))
        __builtin_trap();
    return 0;
}
