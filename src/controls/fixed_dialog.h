#pragma once

#include <Qt>

namespace velmora::controls {

// The kinds of fixed-size window the program opens: none can be resized, minimised or maximised.
enum class FixedWindow {
    Dialog, // title bar with the system menu and the close button
    CloseOnly, // title bar with the close button, customised so that no other button is added
    ToolNoButtons, // a tool window with a bare title bar: it goes when its work ends
};

// The window flags of one kind of fixed-size window.
constexpr Qt::WindowFlags fixedDialogFlags(FixedWindow kind = FixedWindow::Dialog)
{
    switch (kind) {
    case FixedWindow::CloseOnly:
        return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint;
    case FixedWindow::ToolNoButtons:
        return Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    case FixedWindow::Dialog:
        break;
    }
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
}

} // namespace velmora::controls
