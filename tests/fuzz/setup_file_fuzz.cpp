#include "harnix/runtime_error.h"
#include "setup/car_setup.h"
#include "setup/setup_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as a setup file: 80 bytes or more give the record at offset 32, fewer a RuntimeError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const velmora::setup::CarSetup setup = velmora::setup::setupFromFileBytes(bytes);
        if (bytes.size() < 80 || setup.toBytes() != bytes.mid(32, velmora::setup::CarSetup::Size))
            __builtin_trap();
    } catch (const velmora::harnix::RuntimeError&) {
        if (bytes.size() >= 80)
            __builtin_trap();
    }
    return 0;
}
