/*
 * Checks how the size of a BMP or GIF picture is read from its header and how that size is sorted
 * into Large, Small or NotSupported. The size comes back as an optional, which is passed on to
 * classifyMenuPicture as it is, so an unreadable picture and one of the wrong size both end as
 * NotSupported. Whole files, cut headers and extreme header values are tried in turn.
 */
#include "track/menu_picture.h"

#include "support/file_fixtures.h"
#include "support/menu_picture_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(MenuPicture, SizeFromWholeFiles)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
        track::MenuPictureKind kind;
    };
    // Only exactly 640 x 480 and 440 x 330 are accepted: one pixel more or swapped sides is
    // NotSupported, though the size itself is still read. A top-down BMP stores a negative height
    // and must come out as a positive one.
    const Case cases[] = {
        { "large.bmp", bmpPictureBytes(640, 480), { 640, 480 }, track::MenuPictureKind::Large },
        { "small.bmp", bmpPictureBytes(440, 330), { 440, 330 }, track::MenuPictureKind::Small },
        { "topdown.bmp", bmpPictureBytes(440, 330, true), { 440, 330 }, track::MenuPictureKind::Small },
        { "large.gif", gifPictureBytes(640, 480), { 640, 480 }, track::MenuPictureKind::Large },
        { "small.gif", gifPictureBytes(440, 330), { 440, 330 }, track::MenuPictureKind::Small },
        { "tall.gif", gifPictureBytes(640, 481), { 640, 481 }, track::MenuPictureKind::NotSupported },
        { "wide.bmp", bmpPictureBytes(641, 480), { 641, 480 }, track::MenuPictureKind::NotSupported },
        { "swapped.bmp", bmpPictureBytes(480, 640), { 480, 640 }, track::MenuPictureKind::NotSupported },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFileBytes(path, c.bytes);
        const std::optional<QSize> size = track::readPictureFileSize(path);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(track::classifyMenuPicture(size), c.kind);
    }
    EXPECT_EQ(track::readPictureFileSize(dir.filePath(QStringLiteral("none.gif"))), std::nullopt);
}

TEST(MenuPicture, ShortOrDamagedHeadersGiveNoSize)
{
    const QByteArray bmp = bmpPictureBytes(640, 480).left(track::kPictureHeaderBytes);
    // Ten bytes are just enough for a GIF: six of signature and two each for width and height.
    const QByteArray gif = gifPictureBytes(640, 480).left(10);
    QByteArray os2("BM", 2);
    os2.append(QByteArray(12, '\0'));
    // The length is given because the literal holds zero bytes. Sizes are little-endian, so 80 02
    // is 0x0280 = 640 and E0 01 is 0x01E0 = 480.
    os2.append(QByteArray("\x0C\0\0\0\x80\x02\xE0\x01", 8)); // 12-byte core header, 640 x 480
    QByteArray zeroWidth = bmp;
    // Width starts at byte 18, and 640 fits in its two low bytes, so clearing those makes the
    // whole width zero.
    zeroWidth[18] = zeroWidth[19] = '\0';
    QByteArray smallInfo = bmp;
    smallInfo[14] = 8; // no known info header is that short

    EXPECT_EQ(track::readPictureSize(bmp), QSize(640, 480));
    EXPECT_EQ(track::readPictureSize(gif), QSize(640, 480));
    EXPECT_EQ(track::readPictureSize(os2), QSize(640, 480));
    // The cuts fall inside the field they name: a BMP height takes bytes 22 to 25, so 25 bytes
    // lack its last one, as 21 do for the core header and 9 for a GIF.
    const std::pair<const char*, QByteArray> broken[] = {
        { "empty", QByteArray() },
        { "bmp cut in the file header", bmp.left(10) },
        { "bmp cut in the width", bmp.left(20) },
        { "bmp cut in the height", bmp.left(25) },
        { "core header cut", os2.left(21) },
        { "gif cut", gif.left(9) },
        { "gif87 magic only", QByteArray("GIF87a") },
        { "other gif version", QByteArray("GIF88a\x80\x02\xE0\x01", 10) },
        { "png", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) },
        { "zero width", zeroWidth },
        { "short info header", smallInfo },
        { "bm lower case", QByteArray("bm") + bmp.mid(2) },
    };
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        EXPECT_EQ(track::readPictureSize(bytes), std::nullopt);
        EXPECT_EQ(track::classifyMenuPicture(track::readPictureSize(bytes)), track::MenuPictureKind::NotSupported);
    }
}

TEST(MenuPicture, ExtremeHeaderValuesAreNoPicture)
{
    QByteArray bmp = bmpPictureBytes(1, 1).left(track::kPictureHeaderBytes);
    // A height of INT32_MIN has no positive counterpart.
    bmp[22] = bmp[23] = bmp[24] = '\0';
    // With the three zero bytes before it, this is 0x80000000 in little-endian order.
    bmp[25] = static_cast<char>(0x80);
    EXPECT_EQ(track::readPictureSize(bmp), std::nullopt);
    bmp[25] = static_cast<char>(0xFF);
    // The height is now 0xFF000020, or -16777184, which can be negated without overflow.
    bmp[22] = static_cast<char>(0x20); // any other negative height is a top-down image
    EXPECT_TRUE(track::readPictureSize(bmp).has_value());
}

} // namespace

} // namespace velmora::test
