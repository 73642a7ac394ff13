/*
 * Reads the pixel size of a BMP or GIF from its first bytes and sorts it into the two menu
 * formats. readPictureFileSize fetches the bytes, readPictureSize picks the parser by signature,
 * and each parser checks the length before it reads a field. Both parsers pass their numbers
 * through sizeOf, which rejects zero and oversized values.
 */
#include "track/menu_picture.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace velmora::track {

namespace {

// The caller must have checked that at + 1 is inside the array. The bytes go through uint8_t
// because char may be signed and would smear its sign bit over the result: 0x80, 0x02 gives 128 +
// 512 = 640.
std::uint32_t le16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8);
}

std::uint32_t le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | (le16(b, at + 2) << 16);
}

std::optional<QSize> sizeOf(std::int64_t width, std::int64_t height)
{
    // QSize holds ints; a header claiming more is damaged, not a picture to measure.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max()
        || height > std::numeric_limits<int>::max())
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

std::optional<QSize> bmpSize(const QByteArray& b)
{
    // 18 bytes just cover the info header's size field at 14 to 17; the branches below ask for
    // more once the layout is known.
    if (b.size() < 18)
        return std::nullopt;
    const std::uint32_t infoSize = le32(b, 14);
    if (infoSize == 12) { // OS/2 core header: 16-bit unsigned sizes
        if (b.size() < 22)
            return std::nullopt;
        return sizeOf(le16(b, 18), le16(b, 20));
    }
    // A header under 16 bytes is too short to be one of the layouts with 32-bit width and height.
    if (infoSize < 16 || b.size() < 26)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    // The value is widened before llabs, so the lowest 32-bit number becomes 2147483648 instead of
    // overflowing, and sizeOf then rejects it.
    const auto height = static_cast<std::int32_t>(le32(b, 22));
    // A negative height marks a top-down image of that many rows.
    return sizeOf(width, std::llabs(static_cast<long long>(height)));
}

std::optional<QSize> gifSize(const QByteArray& b)
{
    if (b.size() < 10)
        return std::nullopt;
    return sizeOf(le16(b, 6), le16(b, 8));
}

} // namespace

std::optional<QSize> readPictureSize(const QByteArray& header)
{
    if (header.startsWith("BM"))
        return bmpSize(header);
    if (header.startsWith("GIF87a") || header.startsWith("GIF89a"))
        return gifSize(header);
    return std::nullopt;
}

std::optional<QSize> readPictureFileSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A shorter file simply yields fewer bytes, which the parsers' length checks handle.
    return readPictureSize(file.read(kPictureHeaderBytes));
}

MenuPictureKind classifyMenuPicture(const std::optional<QSize>& size)
{
    // An empty optional equals neither size, so an unreadable picture ends as NotSupported.
    if (size == QSize(640, 480))
        return MenuPictureKind::Large;
    if (size == QSize(440, 330))
        return MenuPictureKind::Small;
    return MenuPictureKind::NotSupported;
}

} // namespace velmora::track
