#pragma once

#include "app/desktop_identity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::harnix {
class Registry;
}

namespace velmora::app {

// The season file type's association with the program.

// "\"<executableDir>/<exe>\" %1". The path is kept as it is (no lower-casing, no ".exe"): on a
// case-sensitive file system it must still name the program. %1 stays unquoted, so a season path
// reaches the program as the whole command line.
QString openCommand(const QString& executableDir, const QString& executableName);
// "<executableDir>/<exe>,1".
QString iconReference(const QString& executableDir, const QString& executableName);

// Writes the four HKEY_CLASSES_ROOT keys ("Velmora", ".vls", "Velmora\Shell\Open\Command",
// "Velmora\DefaultIcon"). RuntimeError when the store cannot be written.
void RegisterFileType(const harnix::Registry& registry, const QString& executableDir, const QString& executableName);

// The desktop's own association. An installed package brings its desktop entry and MIME package
// in XDG_DATA_DIRS; a program run from a build tree has none, so it writes its own under
// XDG_DATA_HOME (the entry runs this executable, its icon is programDir's) and renews the
// desktop's caches when their tools are installed. Nothing is written when the program is
// installed or an installed entry exists, and an entry written earlier from a build tree is
// removed once an installed one exists, so that it never hides the package's. Files are rewritten
// only when their content changed. Failures are ignored: the desktop association is a
// convenience and the program runs the same without it.
void registerDesktopFileType(const QString& executableDir, const QString& executableName, const QString& programDir);

// XDG_DATA_DIRS as the freedesktop base directories define it (its default when unset or empty).
QStringList systemDataDirectories();
// The first <dir>/applications/<id>.desktop of systemDataDirectories() that exists; "" for none.
QString installedDesktopEntry();

// The MIME package of the season type: the *.vls glob and "[Track 1]" near the start, the mark
// the program itself looks for. The same bytes are installed under share/mime/packages.
QByteArray seasonMimePackage();

inline QString seasonMimeType()
{
    return QStringLiteral("application/x-velmora-season");
}
inline QString desktopEntryName()
{
    return applicationId() + QStringLiteral(".desktop");
}
inline QString mimePackageName()
{
    return applicationId() + QStringLiteral(".xml");
}
// The key that marks a desktop entry written from a build tree.
inline QString buildTreeEntryMark()
{
    return QStringLiteral("X-Velmora-Build-Tree=true");
}

} // namespace velmora::app
