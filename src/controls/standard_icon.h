#pragma once

#include <QIcon>
#include <QStyle>

namespace velmora::controls {

// The style's standard icon, made when first drawn and then only at the size drawn. Qt's own
// decodes every size of the picture (up to 128 px) as the icon is made, which costs more than
// the rest of a window's start. Under Fusion the icon theme is asked only for the names the
// desktop's theme holds (desktopThemeIcon()); under another style the style's icon is used as it
// stands, still made on first use.
QIcon standardIcon(QStyle::StandardPixmap pixmap, const QStyle* style = nullptr);

// Whether standardIcon() makes `pixmap` itself under Fusion: from pictures of its own, or drawn by
// the style once the theme is known to lack the style's names for it.
bool hasStandardIconPictures(QStyle::StandardPixmap pixmap);

} // namespace velmora::controls
