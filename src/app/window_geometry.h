#pragma once

#include "app/settings_keys.h"

#include <QSize>

class QWidget;

namespace velmora::app {

// A window's size and place kept in the registry store (QWidget::saveGeometry as hex), so the
// window opens again as the user left it.

// Writes the window's geometry under `setting`. A store that cannot be written keeps the old value:
// the window is closing and nothing depends on it.
void saveWindowGeometry(const harnix::Registry& registry, Setting setting, const QWidget& window);

// Puts the window where the stored geometry says; false when none is stored or it is unreadable, and
// the window keeps its own size then.
bool restoreWindowGeometry(const harnix::Registry& registry, Setting setting, QWidget& window);

// numerator/denominator of the free area of the window's screen, never below its minimum size.
QSize shareOfScreen(const QWidget& window, int numerator, int denominator);

} // namespace velmora::app
