#pragma once

#include <QIcon>
#include <QStyle>

#include <initializer_list>

namespace velmora::controls {

// The desktop's own icon for a command: the first of the freedesktop names ("document-open", ...)
// that the icon theme has (nullptr entries are skipped), else the style's standard pixmap, so every command keeps an
// icon.
QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback, const QStyle* style);

} // namespace velmora::controls
