#pragma once

#include "harnix/program_version.h"

#include <QString>

namespace velmora::app {

// The version the title bar and the about box show.
inline QString appVersion()
{
    return harnix::programVersion();
}
// "Gp2 Velmora v1.6".
QString programNameAndVersion();
// The window titles carry Qt's "[*]" placeholder in front: the window shows it as "*" while the
// season has unsaved changes (QWidget::setWindowModified) and drops it otherwise.
// "Gp2 Velmora v1.6": the title of an untitled season.
QString untitledTitle();
// "Gp2 Velmora v1.6 [name]".
QString documentTitle(const QString& fileName);
// True when a window can be shown: a display, or a Qt platform chosen explicitly.
bool displayAvailable();

} // namespace velmora::app
