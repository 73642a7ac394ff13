#pragma once

#include "game/dos_settings.h"

#include <QString>

namespace velmora::harnix {
class Messages;
}

namespace velmora::app {

// The directory the "Run Gp2" program starts in: its path up to and including the last "/";
// "" when the path has none (the program then starts without a working directory of its own).
QString runGp2WorkingDirectory(const QString& runGp2Path);

// Starts the program without waiting for it: a DOS program (.exe, .com, .bat) in DOSBox with
// DOS drive C: mounted, so the window stays free; a Linux program or script directly in its
// directory, whose start is not examined. What keeps a DOS program from starting (no DOSBox,
// the program missing or out of DOS's reach) is told in a message.
void RunGp2(const QString& runGp2Path, const game::DosSettings& dos, const QString& gp2Dir, harnix::Messages& messages);

// The "Run Gp2" program after the game directory changed from oldGp2Dir to newGp2Dir. When it
// was the old directory's own gp2.exe (the default, also the "/Gp2.exe" of a start without a
// game directory) it becomes the new directory's; a program the user chose stays.
QString followGameFolder(const QString& runGp2Path, const QString& oldGp2Dir, const QString& newGp2Dir);

} // namespace velmora::app
