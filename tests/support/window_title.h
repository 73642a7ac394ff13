#pragma once

#include <QString>
#include <QWidget>
#include <QWindow>

namespace velmora::test {

// The title as the window system gets it: Qt's "[*]" placeholder shown as "*" while the window is
// marked modified, dropped otherwise.
inline QString shownTitle(QWidget& window)
{
    window.winId(); // a native window, which carries the shown title
    return window.windowHandle()->title();
}

} // namespace velmora::test
