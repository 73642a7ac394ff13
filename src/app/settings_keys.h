#pragma once

#include "harnix/registry.h"

#include <QString>

#include <array>

namespace velmora::app {

// The program's settings in the registry store: every value name and what a missing value means,
// in one table.

inline QString settingsKey()
{
    return QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Settings");
}
inline QString recentFilesKey()
{
    return QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Files");
}

enum class Setting {
    Path,
    Nr,
    TrackPath,
    ToolBar,
    FlatToolbar,
    Gp2Path,
    TrackEdit,
    RunGp2,
    WebSite,
    WindowGeometry,
    HelpWindowGeometry,
    SeasonDir,
    TreeWidth,
};

struct SettingEntry {
    Setting id;
    const char16_t* name;
    harnix::REG_DATA type;
    const char16_t* fallback; // what a missing value stands for
};

inline constexpr std::array<SettingEntry, 13> kSettings { {
    { Setting::Path, u"Path", harnix::REG_SZ, u"" }, // the program directory, written at every start
    { Setting::Nr, u"Nr", harnix::REG_SZ, u"0" }, // usage counter
    { Setting::TrackPath, u"TrackPath", harnix::REG_SZ, u"" }, // default track directory, ends in "/"
    { Setting::ToolBar, u"ToolBar", harnix::REG_DWORD, u"0" }, // file list view: 3 list, 4 details, 5 large icons
    { Setting::FlatToolbar, u"FlatToolbar", harnix::REG_SZ, u"False" },
    { Setting::Gp2Path, u"Gp2Path", harnix::REG_SZ, u"" }, // the game directory
    { Setting::TrackEdit, u"TrackEdit", harnix::REG_SZ, u"" }, // the track editor program
    { Setting::RunGp2, u"RunGp2", harnix::REG_SZ, u"" }, // "" = the game directory's Gp2.exe, written back
    { Setting::WebSite, u"WebSite", harnix::REG_SZ, u"" }, // address of the web entry; "" disables it
    // QWidget::saveGeometry as hex: size and place of the main window and of the help window.
    { Setting::WindowGeometry, u"WindowGeometry", harnix::REG_SZ, u"" },
    { Setting::HelpWindowGeometry, u"HelpWindowGeometry", harnix::REG_SZ, u"" },
    { Setting::SeasonDir, u"SeasonDir", harnix::REG_SZ, u"" }, // folder of the season last opened or saved as
    // The season tree's width the user chose with the splitter; 0 = its share of the window.
    { Setting::TreeWidth, u"TreeWidth", harnix::REG_DWORD, u"0" },
} };

constexpr bool settingsInOrder()
{
    for (size_t i = 0; i < kSettings.size(); ++i) {
        if (static_cast<size_t>(kSettings[i].id) != i)
            return false;
    }
    return true;
}
static_assert(settingsInOrder(), "kSettings is indexed by Setting");

inline const SettingEntry& settingEntry(Setting id)
{
    return kSettings.at(static_cast<size_t>(id));
}

inline QString settingName(Setting id)
{
    return QString::fromUtf16(settingEntry(id).name);
}

// The stored value, or the table's fallback when the value is missing.
inline harnix::TaggedValue readSetting(const harnix::Registry& registry, Setting id)
{
    harnix::TaggedValue value = registry.GetValue(harnix::HKEY_CURRENT_USER, settingsKey(), settingName(id));
    if (!value.isEmpty())
        return value;
    const QString fallback = QString::fromUtf16(settingEntry(id).fallback);
    if (settingEntry(id).type == harnix::REG_DWORD)
        return harnix::TaggedValue(fallback.toInt());
    return harnix::TaggedValue(fallback);
}

inline QString readSettingText(const harnix::Registry& registry, Setting id)
{
    return readSetting(registry, id).toText();
}

inline void writeSetting(const harnix::Registry& registry, Setting id, const QString& text)
{
    registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, settingsKey(), settingName(id), text, 0);
}

inline void writeSetting(const harnix::Registry& registry, Setting id, qint32 number)
{
    registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_DWORD, settingsKey(), settingName(id), QString(), number);
}

} // namespace velmora::app
