#pragma once

#include <QSize>

namespace velmora::app {

// The main window is 9075 x 6780 twips; the tree 3135 twips wide (15 twips to the pixel). That is
// the window's default and smallest size; made larger, the tree takes a quarter of the extra width
// and the page beside it the rest.
constexpr QSize kWindowSize(605, 452);
constexpr int kTreeWidth = 209;
constexpr qreal kSmallestCaptionPoints = 6.0; // the page captions' font on a wide system font
constexpr int kTreeShareOfExtraWidth = 4; // 1 / 4
constexpr int kTreeMinimumWidth = 120; // moved by the user, the tree keeps room for "16. " and a name
// A first window takes this share of the screen's free area, never less than kWindowSize.
constexpr int kFirstWindowShareNumerator = 2;
constexpr int kFirstWindowShareDenominator = 3;

} // namespace velmora::app
