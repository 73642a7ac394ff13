#pragma once

#include <QByteArray>

namespace velmora::test {

// Whole, loadable picture files of any size for menu picture tests (no real game picture is used).

// A 24-bit bottom-up BMP of a colour gradient; `topDown` stores a negative height instead.
QByteArray bmpPictureBytes(int width, int height, bool topDown = false);
// A GIF89a of one colour: a two-entry palette and an LZW stream that clears before every pixel.
QByteArray gifPictureBytes(int width, int height);

} // namespace velmora::test
