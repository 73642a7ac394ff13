#include "track/menu_picture.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as a picture header: either no size, or a positive one that the classification
// agrees with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray header(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QSize> measured = velmora::track::readPictureSize(header);
    if (measured && (measured->width() <= 0 || measured->height() <= 0))
        __builtin_trap();
    // Only the header's first bytes count: what follows them never changes the answer.
    if (velmora::track::readPictureSize(header.left(velmora::track::kPictureHeaderBytes)) != measured)
        __builtin_trap();
    const velmora::track::MenuPictureKind kind = velmora::track::classifyMenuPicture(measured);
    if (kind == velmora::track::MenuPictureKind::Large && measured != QSize(640, 480))
        __builtin_trap();
    if (kind == velmora::track::MenuPictureKind::Small && measured != QSize(440, 330))
        __builtin_trap();
    return 0;
}
