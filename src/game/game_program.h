#pragma once

#include "game/dos_settings.h"

#include <QString>

namespace velmora::game {

// The folder a program starts in: its path up to and including the last "/"; "" when the path
// has none (the program then starts without a working folder of its own).
QString programWorkingDirectory(const QString& programPath);

// True when the path names a program DOSBox runs (.exe, .com, .bat, any letter case).
bool isDosProgramPath(const QString& programPath);

// Starts the game's program without waiting for it: a DOS program in DOSBox with DOS drive C:
// mounted, anything else (a Linux program or script) directly in its own folder, whose start is
// not examined. "" when it was started; otherwise the message for the user (DOSBox missing, the
// program missing or out of DOS's reach).
QString startGameProgram(const QString& programPath, const DosSettings& settings, const QString& gp2Dir);

} // namespace velmora::game
