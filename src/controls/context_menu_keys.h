#pragma once

#include <QObject>

namespace velmora::controls {

// The keyboard's way to a pop-up menu, in every window once it filters the application's events:
// the Menu key and Shift+F10 give the focus widget a context-menu event of reason Keyboard, placed
// at its text cursor or current item, as a right click gives one under the pointer. Text boxes,
// lists and trees then open whatever menu they open for that event. Where the platform itself
// turns the Menu key into such an event (X11 does, just before the key), the key adds no second.
// A key no widget shows a menu for goes on to the widget as before.
class ContextMenuKeys : public QObject {
    Q_OBJECT
public:
    explicit ContextMenuKeys(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_platformSentMenu = false; // its event came; the Menu key's press follows
};

} // namespace velmora::controls
