#include "controls/context_menu_keys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace velmora::controls {

namespace {

// The Menu key alone or Shift+F10 (on the keypad's modifier or not), not repeated.
bool asksForMenu(const QKeyEvent& key)
{
    if (key.type() != QEvent::KeyPress || key.isAutoRepeat())
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Sends `widget` the keyboard's context-menu event; true when a widget took it.
bool requestMenu(QWidget& widget)
{
    if (!widget.isEnabled())
        return false;
    // Where the widget's text cursor or current item is, as Qt places the platform's own event.
    QRect at = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!at.isValid())
        at = widget.rect();
    const QPoint pos = at.center();
    QContextMenuEvent menu(
        QContextMenuEvent::Keyboard, pos, widget.mapToGlobal(pos), QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(&widget, &menu);
    return menu.isAccepted();
}

} // namespace

ContextMenuKeys::ContextMenuKeys(QObject* parent)
    : QObject(parent)
{
}

bool ContextMenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->spontaneous() && menu->reason() == QContextMenuEvent::Keyboard)
            m_platformSentMenu = true;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // An open menu takes its own keys.
    if (QApplication::activePopupWidget() != nullptr) {
        m_platformSentMenu = false;
        return false;
    }
    // A key reaches the window, then the focus widget, then perhaps its parents: it is taken at
    // the focus widget only.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget != QApplication::focusWidget())
        return false;
    const bool platformSent = std::exchange(m_platformSentMenu, false);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!asksForMenu(*key) || (key->key() == Qt::Key_Menu && platformSent))
        return false;
    return requestMenu(*widget);
}

} // namespace velmora::controls
