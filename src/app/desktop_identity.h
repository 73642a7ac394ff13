#pragma once

#include <QIcon>
#include <QString>

namespace velmora::app {

// The reverse-DNS name the desktop knows the program by: the desktop entry, the AppStream file,
// the MIME package and the icons are all named after it.
inline QString applicationId()
{
    return QStringLiteral("org.quillon.Velmora");
}

// The window icon: the icon theme's (the hicolor icons an installed package brings), else the
// picture shipped in programDir/icons.
QIcon applicationIcon(const QString& programDir);

} // namespace velmora::app
