#pragma once

#include "namespaces.h"

#include <QString>

namespace velmora::harnix {
class clsReg;
}

namespace velmora::app {

// The season file type's association with the program.

// "\"<programDir>/<exe>\" %1". The path is kept as it is (no lower-casing, no ".exe"): on a
// case-sensitive file system it must still name the program. %1 stays unquoted, so a season path
// reaches the program as the whole command line.
QString openCommand(const QString& programDir, const QString& executableName);
// "<programDir>/<exe>,1".
QString iconReference(const QString& programDir, const QString& executableName);

// Writes the four HKEY_CLASSES_ROOT keys ("Velmora", ".vls", "Velmora\Shell\Open\Command",
// "Velmora\DefaultIcon"). RuntimeError when the store cannot be written.
void RegisterFileType(const clsReg& registry, const QString& programDir, const QString& executableName);

// The desktop's own association: a MIME package for *.vls and a .desktop entry under
// XDG_DATA_HOME, then the desktop's caches are renewed when their tools are installed.
// Files are rewritten only when their content changed. Failures are ignored: the desktop
// association is a convenience and the program runs the same without it.
void registerDesktopFileType(const QString& programDir, const QString& executableName);

inline QString seasonMimeType()
{
    return QStringLiteral("application/x-velmora-season");
}
inline QString desktopEntryName()
{
    return QStringLiteral("quillon-velmora.desktop");
}
inline QString mimePackageName()
{
    return QStringLiteral("quillon-velmora.xml");
}

} // namespace velmora::app
