#pragma once

#include "namespaces.h"

#include <QString>
#include <QStringList>

namespace velmora::harnix {

// Directory of the running program without a trailing separator; VELMORA_PROGRAM_DIR names another.
QString programDirectory();

// The per-user data folder, where everything the program writes lives (the lap time store, the
// working files, Export.bat, user-supplied helper programs): the program folder stays read-only.
// VELMORA_DATA_DIR names another; made when missing. No trailing separator.
QString dataDirectory();

// The folders searched for a community helper program we do not ship (gp2hipic.exe, 2jam32.exe),
// in order: the data folder's Gp2Utils, then programDir's Gp2Utils.
QStringList helperProgramFolders(const QString& programDir);
// The first of those folders that holds name (letter case aside); "" when none does.
QString findHelperProgram(const QString& name, const QString& programDir);

} // namespace velmora::harnix
