#include "harnix/registry_store.h"
#include "harnix/runtime_error.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any text as a registry store: it parses or raises RuntimeError, and what parses writes back
// to a text that reads the same again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray written
            = velmora::harnix::RegistryStore::parse(content, QStringLiteral("fuzz.reg")).serialize();
        if (velmora::harnix::RegistryStore::parse(written, QStringLiteral("fuzz.reg")).serialize() != written)
            __builtin_trap();
    } catch (const velmora::harnix::RuntimeError&) {
    }
    return 0;
}
