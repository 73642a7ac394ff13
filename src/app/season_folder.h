#pragma once

#include <QString>

namespace velmora::harnix {
class Registry;
}

namespace velmora::app {

// The folder File > Open and Save As start in: that of the season last chosen in one of them, while
// it exists, else the user's documents folder (defaultDialogDirectory).
QString seasonDialogFolder(const harnix::Registry& registry);

// Remembers the folder of a season chosen in File > Open or Save As ("SeasonDir").
void rememberSeasonFolder(const harnix::Registry& registry, const QString& season);

} // namespace velmora::app
