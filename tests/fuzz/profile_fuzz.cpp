/*
 * Writes one value into an arbitrary profile image and checks that it reads back, by a single
 * lookup and by a lookup of several keys.
 */
#include "season/profile.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// A profile image: lookups never fail, and a write touches nothing but its line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)velmora::season::profileLookup(content, "Track 1", "TPath");
    const QByteArray written = velmora::season::profileWrite(content, "Track 1", "Name", "Monza");
    if (velmora::season::profileLookup(written, "Track 1", "Name") != "Monza")
        __builtin_trap();
    // Values come back in the order of the keys asked for. TPath depends on the input, so it is
    // compared with the single lookup.
    const QList<QByteArray> values = velmora::season::profileLookupKeys(written, "Track 1", { "TPath", "Name" });
    if (values.size() != 2 || values[0] != velmora::season::profileLookup(written, "Track 1", "TPath")
        || values[1] != "Monza")
        __builtin_trap();
    return 0;
}
