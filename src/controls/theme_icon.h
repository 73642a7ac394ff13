#pragma once

#include <QIcon>
#include <QStyle>

#include <initializer_list>

namespace velmora::controls {

// The desktop's own icon for a command: the first of the freedesktop names ("document-open", ...)
// that the icon theme has (nullptr entries are skipped), else the style's standard pixmap, so every
// command keeps an icon. Nothing is looked up until the icon is first drawn or asked about, so a
// menu that is never opened costs no look-up.
QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback, const QStyle* style);

// The icon theme's icon of the first of `names` the theme has under that very name (nullptr entries
// are skipped); a null icon when it has none, or when the desktop has set no theme of its own (none,
// or only the "hicolor" fallback every theme inherits). Qt is asked only for a name the theme's
// folders hold, told by the theme's icon cache or else by listing each folder once per run, so a
// missing name costs no search of every folder for it and its dash-shortened forms. The answer for
// a list is kept for the run.
QIcon desktopThemeIcon(std::initializer_list<const char*> names);

} // namespace velmora::controls
