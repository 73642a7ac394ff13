#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace velmora::track {

// What a long track command (backup, uninstall) tells its progress window: the bar's value
// (0..100) and the window's two lines. An empty function shows nothing.
using TrackProgress = std::function<void(int percent, const QString& text, const QString& fileName)>;

// The bar moves on by 100 divided by the index of the last entry, rounded down. A list of one
// entry has no such index to divide by; its one step fills the bar.
inline int progressStep(qsizetype entries)
{
    const qsizetype lastIndex = entries - 1;
    return lastIndex > 0 ? static_cast<int>(100 / lastIndex) : 100;
}

// The bar after one more step, never past 100.
inline int progressAfterStep(int percent, int step)
{
    return static_cast<int>(qMin<qint64>(100, static_cast<qint64>(percent) + step));
}

} // namespace velmora::track
