#pragma once

#include <QString>

namespace velmora::game {

// The one place that turns a name inside the game directory into a path. Installations copied
// from DOS name their files in any letter case, so every component of `relative` is matched
// without regard to case against what exists; a component that does not exist (yet) keeps the
// case given, and so does everything below it. `relative` may use "/" or "\" and may start with
// a separator ("\gp2.exe"). An empty gp2Dir gives "".
QString resolveGamePath(const QString& gp2Dir, const QString& relative);

// True for a name that stays inside the directory it is joined to: not empty, not absolute, no
// drive letter and no ".." component. Names read from game files (jam names) are checked with it
// before anything is deleted or archived under them.
bool isSafeRelativeGameName(const QString& name);

} // namespace velmora::game
