#pragma once

#include <QString>

namespace velmora::harnix {

// The one version of the program: the window titles, the about box, "velm --version" and
// "velmtool --version" show it. The build's project version and the manual pages carry the same.
inline QString programVersion()
{
    return QStringLiteral("1.6");
}

// The program's licence by its SPDX name; LICENSE, the package's copyright file and the
// AppStream metadata name the same one.
inline QString programLicence()
{
    return QStringLiteral("GPL-3.0-or-later");
}

// What "velm --version" and "velmtool --version" print below the name and version.
inline QString programLicenceNotice()
{
    return QStringLiteral("License ") + programLicence()
        + QStringLiteral(": GNU General Public License, version 3 or later\n"
                         "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                         "This is free software: you are free to change and pass it on.\n"
                         "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace velmora::harnix
