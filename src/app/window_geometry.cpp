/*
 * Converts a window's geometry to hex text for the settings store and back, and sizes windows as a
 * share of their screen. Runtime errors of the store end here: saving drops them and restoring
 * answers false.
 */
#include "app/window_geometry.h"

#include "harnix/runtime_error.h"

#include <QByteArray>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace velmora::app {

void saveWindowGeometry(const harnix::Registry& registry, Setting setting, const QWidget& window)
{
    try {
        writeSetting(registry, setting, QString::fromLatin1(window.saveGeometry().toHex()));
    } catch (const harnix::RuntimeError&) {
        // Ignored on purpose: the window then opens at its default size next time.
    }
}

bool restoreWindowGeometry(const harnix::Registry& registry, Setting setting, QWidget& window)
{
    QString hex;
    try {
        hex = readSettingText(registry, setting);
    } catch (const harnix::RuntimeError&) {
        return false;
    }
    if (hex.isEmpty())
        return false;
    // QByteArray::fromHex skips characters that are not hex digits, so damaged text can still give
    // bytes; restoreGeometry then decides whether they are usable.
    const QByteArray geometry = QByteArray::fromHex(hex.toLatin1());
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

QSize shareOfScreen(const QWidget& window, int numerator, int denominator)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return window.minimumSize();
    const QSize area = screen->availableGeometry().size();
    // Multiplies before dividing, as integer division would lose the fraction: 1920 * 3 / 4 is
    // 1440, while 3 / 4 alone is 0. Width and height are raised to the minimum separately.
    return QSize(area.width() * numerator / denominator, area.height() * numerator / denominator)
        .expandedTo(window.minimumSize());
}

} // namespace velmora::app
