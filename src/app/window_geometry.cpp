/*
 * Keeps a window's size and position between runs by storing Qt's binary geometry as hex text in a
 * setting, and reports false when nothing usable could be restored.
 */
#include "app/window_geometry.h"
#include "namespaces.h"

#include "harnix/runtime_error.h"

#include <QByteArray>
#include <QWidget>

namespace velmora::app {

void saveWindowGeometry(const clsReg& registry, Setting setting, const QWidget& window)
{
    try {
        writeSetting(registry, setting, QString::fromLatin1(window.saveGeometry().toHex()));
    } catch (const RuntimeError&) {
        // Ignored on purpose: the window then opens at its default size next time.
    }
}

bool restoreWindowGeometry(const clsReg& registry, Setting setting, QWidget& window)
{
    QString hex;
    try {
        hex = readSettingText(registry, setting);
    } catch (const RuntimeError&) {
        return false;
    }
    if (hex.isEmpty())
        return false;
    const QByteArray geometry = QByteArray::fromHex(hex.toLatin1());
    // An empty decode is rejected first; restoreGeometry then refuses data it does not recognise.
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

} // namespace velmora::app
