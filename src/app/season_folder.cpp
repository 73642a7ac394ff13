#include "app/season_folder.h"

#include "app/settings_keys.h"
#include "harnix/file_tools.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"

#include <QFileInfo>

namespace velmora::app {

QString seasonDialogFolder(const harnix::Registry& registry)
{
    try {
        QString stored = readSettingText(registry, Setting::SeasonDir);
        if (!stored.isEmpty() && QFileInfo(stored).isDir())
            return stored;
    } catch (const harnix::RuntimeError&) {
        // Ignored on purpose: a store that cannot be read only costs the remembered folder.
    }
    return harnix::defaultDialogDirectory();
}

void rememberSeasonFolder(const harnix::Registry& registry, const QString& season)
{
    if (season.isEmpty())
        return;
    const QString folder = QFileInfo(season).absolutePath();
    try {
        if (folder != readSettingText(registry, Setting::SeasonDir))
            writeSetting(registry, Setting::SeasonDir, folder);
    } catch (const harnix::RuntimeError&) {
        // Ignored on purpose: the season is opened or saved all the same.
    }
}

} // namespace velmora::app
