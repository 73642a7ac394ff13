/*
 * Builds complete BMP and GIF files byte by byte, without an image library. Both formats store
 * numbers with the low byte first, which the two small helpers take care of. The BMP holds plain
 * pixels, while the GIF packs its pixels into a bit stream that is then cut into blocks.
 */
#include "support/menu_picture_fixture.h"

#include <QtGlobal>

#include <cstdint>

namespace velmora::test {

namespace {

void le16(QByteArray& out, std::uint32_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void le32(QByteArray& out, std::uint32_t v)
{
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

} // namespace

QByteArray bmpPictureBytes(int width, int height, bool topDown)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes) * static_cast<std::uint32_t>(height);
    QByteArray out;
    out.reserve(54 + static_cast<qsizetype>(pixelBytes));
    out.append("BM");
    // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes together.
    le32(out, 54 + pixelBytes);
    le32(out, 0);
    le32(out, 54);
    le32(out, 40);
    le32(out, static_cast<std::uint32_t>(width));
    // The cast keeps the two's complement bits, so a reader that takes the field as signed sees
    // the negative height.
    le32(out, static_cast<std::uint32_t>(topDown ? -height : height));
    le16(out, 1);
    le16(out, 24);
    le32(out, 0);
    le32(out, pixelBytes);
    le32(out, 2835);
    le32(out, 2835);
    le32(out, 0);
    le32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bytes go in blue, green, red order; qMax avoids a division by zero for a picture one
            // pixel wide.
            out.append(static_cast<char>(255 * x / qMax(1, width - 1)));
            out.append(static_cast<char>(255 * y / qMax(1, height - 1)));
            out.append(static_cast<char>(160));
        }
        out.append(QByteArray(rowBytes - width * 3, '\0'));
    }
    return out;
}

QByteArray gifPictureBytes(int width, int height)
{
    QByteArray out("GIF89a");
    le16(out, static_cast<std::uint32_t>(width));
    le16(out, static_cast<std::uint32_t>(height));
    out.append(static_cast<char>(0x80)); // global palette of two colours
    out.append('\0');
    out.append('\0');
    out.append(QByteArray("\x20\x60\xC0\xF0\xF0\xF0", 6));
    out.append(',');
    le16(out, 0);
    le16(out, 0);
    le16(out, static_cast<std::uint32_t>(width));
    le16(out, static_cast<std::uint32_t>(height));
    out.append('\0');
    out.append('\x02'); // minimum code size 2: clear = 4, end = 5, codes of 3 bits

    // Clear, then pixel 0, for every pixel: the code table never grows, so every code stays 3 bits.
    QByteArray data;
    std::uint32_t bits = 0;
    int count = 0;
    // Codes fill each byte from its low bit: 4, 0, 4 give 4 + (4 << 6) = 260, so byte 4 goes out
    // and one bit with value 1 waits for the next code.
    const auto put = [&](std::uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const qint64 pixels = static_cast<qint64>(width) * height;
    for (qint64 i = 0; i < pixels; ++i) {
        put(4);
        put(0);
    }
    put(5);
    // The end code may leave a partly filled byte, which still has to be written.
    if (count > 0)
        data.append(static_cast<char>(bits & 0xFF));
    // A block's length is stored in one byte, so a block holds at most 255 bytes.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    // A block of length zero ends the image data.
    out.append('\0');
    out.append(';');
    return out;
}

} // namespace velmora::test
