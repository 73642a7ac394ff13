#include "game/exe_offsets.h"
#include "game/exe_tables.h"
#include "harnix/runtime_error.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes at the text offset of a UK English gp2.exe: either the block reads, and writing every
// text back unchanged keeps the device's size and everything outside the block and reads the same
// texts again (or is refused as too long, changing nothing); or it is a RuntimeError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int kEdition = 2;
    const qint64 start = velmora::game::GP2Info::Text(kEdition);
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static QByteArray bytes;
    bytes.resize(start); // the part before the block stays zero from one run to the next
    bytes.append(input);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);

    velmora::game::TrackTexts texts;
    try {
        texts = velmora::game::ExeTables(buffer, kEdition).ReadTrackTexts();
    } catch (const velmora::harnix::RuntimeError& e) {
        if (e.number() != 62)
            __builtin_trap();
        return 0;
    }
    if (texts.names.size() != 16 || texts.countries.size() != 16 || texts.adjectives.size() != 16)
        __builtin_trap();
    if (texts.blockLength <= 0 || texts.blockLength > velmora::game::kTrackTextReadSize
        || texts.blockLength > input.size())
        __builtin_trap();

    try {
        velmora::game::ExeTables tables(buffer, kEdition);
        tables.ReadTrackTexts();
        tables.WriteTrackTexts({});
    } catch (const velmora::harnix::RuntimeError& e) {
        if (e.number() != 6 || bytes.mid(start) != input)
            __builtin_trap();
        return 0;
    }
    if (bytes.size() != start + input.size() || bytes.mid(start + texts.blockLength) != input.mid(texts.blockLength))
        __builtin_trap();
    const velmora::game::TrackTexts again = velmora::game::ExeTables(buffer, kEdition).ReadTrackTexts();
    if (again.names != texts.names || again.countries != texts.countries || again.adjectives != texts.adjectives)
        __builtin_trap();
    return 0;
}
