#pragma once

#include <QString>

class QWidget;

namespace velmora::harnix {
class Messages;
}
namespace velmora::harnix {
class FileTools;
}
namespace velmora::harnix {
class Registry;
}

namespace velmora::game {

// The GP2 installation the program works on: its directory ("" while none is known; "/" when the
// game lies in the root) and the edition of its gp2.exe (0 while unrecognised or not detected).
struct GameInstall {
    QString gp2Dir;
    int exeVersion = 0;
};

// Where the game directory is kept between runs.
QString gameSettingsKey(); // under HKEY_CURRENT_USER
QString gp2PathValueName();

// The edition of the gp2.exe at this path, 0 when its size is none of the known ones.
// RuntimeError 53 when there is no such file, or the file error when it cannot be read.
int detectEditionOf(const QString& gp2ExePath);

// "American", ..., "German"; "" outside 1..7.
QString editionLabel(int exeVersion);
// The status panel text, "Gp2 Version: German Version 1.0b"; "" outside 1..7 (the panel is then
// left as it was).
QString editionStatusText(int exeVersion);
// The message for a gp2.exe of unknown size.
QString unknownEditionText();

// Detects the edition of the installation's gp2.exe and stores it in `game`. An unknown size
// sets 0 and tells the user. Returns the new ExeVersion. A missing gp2.exe is RuntimeError 53,
// with the ExeVersion set to 0 first, so nothing goes on with an edition that is no longer there.
int DetectEdition(GameInstall& game, harnix::Messages& messages);

// Lets the user pick the game directory until it holds gp2.exe or the user gives up ("" then,
// with nothing stored). An accepted directory is stored as Gp2Path and returned without a
// trailing separator; the root stays "/" (there is no drive prefix to cut it to). The caller
// shows it in the status bar and enables the game commands.
QString SelectGameLocation(
    harnix::FileTools& files, harnix::Messages& messages, QWidget* owner, const harnix::Registry& registry);

} // namespace velmora::game
