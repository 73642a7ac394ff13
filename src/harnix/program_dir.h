#pragma once

#include <QString>
#include <QStringList>

namespace velmora::harnix {

// The shipped, read-only files (Mall.lda, Org.lda, Jams.lda, Adjectiv.ini, help/, icons/) without a
// trailing separator: beside the executable in a build tree, <prefix>/share/velmora when the
// program is installed. VELMORA_PROGRAM_DIR names another.
QString programDirectory();

// Where libCorvex lies: beside the executable in a build tree, <prefix>/lib/<arch>/velmora when
// installed; the folder VELMORA_PROGRAM_DIR names when it is set.
QString libraryDirectory();

// The directory of the running executable itself, whatever VELMORA_PROGRAM_DIR says.
QString executableDirectory();

// The two layouts, told apart by where the shipped files lie. A build tree keeps Mall.lda beside
// the executable; an installed tree keeps it in share/velmora next to the executable's bin/.
bool isInstalledLayout(const QString& executableDir);
QString installedDataDirectory(const QString& executableDir);
QString installedLibraryDirectory(const QString& executableDir);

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
