#include "harnix/jam_list.h"
#include "harnix/runtime_error.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as a jam window: either a list of exactly its count byte's entries, or a RuntimeError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray window(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QStringList names = velmora::harnix::readJamList(window);
        if (names.isEmpty() || names.size() > 255)
            __builtin_trap();
    } catch (const velmora::harnix::RuntimeError&) {
    }
    return 0;
}
