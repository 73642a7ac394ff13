#include "controls/theme_icon.h"
#include "controls/standard_icon.h"

namespace velmora::controls {

QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback, const QStyle* style)
{
    for (const char* name : names) {
        if (name == nullptr)
            continue;
        const QString themeName = QString::fromLatin1(name);
        if (QIcon::hasThemeIcon(themeName))
            return QIcon::fromTheme(themeName);
    }
    return standardIcon(fallback, style);
}

} // namespace velmora::controls
