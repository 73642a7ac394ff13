#include "harnix/runtime_error.h"
#include "track/track_info.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as the head of a track file: fields or a RuntimeError. Fields the writer accepts and
// that fit the block must read back from what it writes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray head(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    velmora::track::TrackInfo info;
    QByteArray block;
    try {
        if (!parseTrackInfo(head, info))
            return 0;
        block = composeInfoBlock(info);
    } catch (const velmora::harnix::RuntimeError&) {
        return 0;
    }
    if (block.size() > velmora::track::kInfoBlockSize)
        return 0;
    block.append(velmora::track::kTrackHeadSize - block.size(), '\0');
    velmora::track::TrackInfo again;
    if (!parseTrackInfo(block, again) || !(again == info))
        __builtin_trap();
    return 0;
}
