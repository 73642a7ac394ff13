#pragma once

#include <QString>

namespace velmora::harnix {

// The one version of the program: the window titles, the about box, "velm --version" and
// "velmtool --version" show it. The build's project version and the manual pages carry the same.
inline QString programVersion()
{
    return QStringLiteral("1.6");
}

} // namespace velmora::harnix
