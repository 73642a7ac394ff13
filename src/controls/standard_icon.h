#pragma once

#include "namespaces.h"

#include <QIcon>
#include <QStyle>

namespace velmora::controls {

// The style's standard icon, made when first drawn and then only at the size drawn. Qt's own
// decodes every size of the picture (up to 128 px) as the icon is made, which costs more than
// the rest of a window's start. Under another style or an icon theme, the style's icon is used
// as it stands, still made on first use.
QIcon standardIcon(QStyle::StandardPixmap pixmap, const QStyle* style = nullptr);

// Whether standardIcon() draws `pixmap` from pictures of its own under Fusion.
bool hasStandardIconPictures(QStyle::StandardPixmap pixmap);

// Whether the desktop chose an icon theme. "hicolor" is the theme every theme falls back to and
// holds programs' own icons, not a desktop's command and folder icons; it is what Qt names when
// no desktop theme is set. Looking into it costs reading its index of some 650 folders before the
// window shows, so without a desktop theme the icons are the style's built-in pictures.
bool hasDesktopIconTheme();

} // namespace velmora::controls
