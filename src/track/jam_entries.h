#pragma once

#include <QString>
#include <QStringList>

namespace velmora::track {

// The names of a track's jam list as backup and uninstall walk them: in order, up to the first
// empty entry.
QStringList listedJamNames(const QStringList& entries);

// One key per file on the game's case-blind file system: "GameJams\Pit.JAM" and "gamejams/pit.jam"
// give the same key (lower case, "/" between the components, "." components dropped).
QString jamNameKey(const QString& name);

// The components of a jam name joined with "/" ("gamejams\\sub\\a.jam" gives "gamejams/sub/a.jam").
QString jamRelativePath(const QString& name);

// True for a name that ends in ".jam" in any case.
bool hasJamExtension(const QString& name);

// The name Corvex gives a jam file's .jad form: the extension after the last dot of the file name
// becomes ".jad" ("a/x.jam" gives "a/x.jad"). Paths use "/".
QString jadName(const QString& path);

} // namespace velmora::track
