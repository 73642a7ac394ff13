#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace velmora::test {

// The pop-up menu a key opens on `target`, caught (and closed) inside the menu's own loop should it
// run one, with the place it opened at.
struct CaughtPopup {
    QWidget* popup = nullptr; // gone by now when the widget deletes its menu after use
    bool isMenu = false;
    QPoint at;
};

inline CaughtPopup pressForPopup(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    CaughtPopup caught;
    QTimer::singleShot(0, target, [&caught] {
        caught.popup = QApplication::activePopupWidget();
        if (caught.popup != nullptr) {
            caught.isMenu = qobject_cast<QMenu*>(caught.popup) != nullptr;
            caught.at = caught.popup->pos();
            caught.popup->close();
        }
    });
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
    return caught;
}

} // namespace velmora::test
