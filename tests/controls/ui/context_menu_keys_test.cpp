#include "controls/context_menu_keys.h"
#include "support/caught_popup.h"

#include "controls/digits_only.h"
#include "controls/entry_masks.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace velmora::test {

namespace {

// Counts the context-menu events it gets and the keys that reach it; takes the events or not.
class MenuCounter : public QWidget {
public:
    explicit MenuCounter(bool takes)
        : m_takes(takes)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(100, 40);
    }
    int menus = 0;
    QList<int> keys;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (event->reason() == QContextMenuEvent::Keyboard)
            ++menus;
        event->setAccepted(m_takes);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // QTest presses the modifiers first; they are no keys of their own here.
        if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control)
            keys << event->key();
    }

private:
    bool m_takes;
};

enum Kind { TextBox, DigitsBox, TimeBox, ListWithActions };

// One widget of a kind in a window of its own, active, the widget with the focus and, for the
// list, its third row current. The pointer is far away, so a menu under it would show.
struct Scene {
    explicit Scene(Kind kind)
    {
        window.setWindowTitle(QStringLiteral("context menu keys"));
        auto* layout = new QVBoxLayout(&window);
        if (kind == ListWithActions) {
            auto* list = new QListWidget;
            list->addItems({ QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") });
            list->setCurrentRow(2);
            list->setContextMenuPolicy(Qt::ActionsContextMenu);
            list->addAction(new QAction(QStringLiteral("Act"), list));
            widget = list;
        } else {
            auto* box = new QLineEdit(QStringLiteral("1234"));
            if (kind == DigitsBox)
                controls::setDigitsOnly(box);
            if (kind == TimeBox)
                controls::TimeEntryMask(box);
            box->setCursorPosition(2);
            widget = box;
        }
        layout->addWidget(widget);
        window.resize(240, 160);
        window.move(0, 0);
        QCursor::setPos(700, 500);
        window.show();
        window.activateWindow();
        filter = std::make_unique<controls::ContextMenuKeys>();
        qApp->installEventFilter(filter.get());
    }

    // Where the widget's menu belongs: its current item, or the box itself.
    QRect place() const
    {
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            const QRect item = list->visualItemRect(list->currentItem());
            return QRect(list->viewport()->mapToGlobal(item.topLeft()), item.size());
        }
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }

    QWidget window;
    QWidget* widget = nullptr;
    std::unique_ptr<controls::ContextMenuKeys> filter;
};

} // namespace

class ContextMenuKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysOpenTheWidgetsMenu_data();
    void keysOpenTheWidgetsMenu();
    void menuKeyAfterThePlatformsOwnEvent();
    void keyNoMenuTakesGoesOn_data();
    void keyNoMenuTakesGoesOn();
};

void ContextMenuKeysTest::keysOpenTheWidgetsMenu_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    const int menu = Qt::Key_Menu;
    const int f10 = Qt::Key_F10;
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const struct {
        const char* name;
        Kind kind;
    } kinds[] = {
        { "text box", TextBox },
        { "digits-only box", DigitsBox },
        { "lap time box", TimeBox },
        { "list", ListWithActions },
    };
    for (const auto& [name, kind] : kinds) {
        const QByteArray row(name);
        QTest::newRow(row + ", Menu key") << int(kind) << menu << none << true;
        QTest::newRow(row + ", Shift+F10") << int(kind) << f10 << shift << true;
        QTest::newRow(row + ", keypad Shift+F10") << int(kind) << f10 << int(shift | Qt::KeypadModifier) << true;
    }
    QTest::newRow("F10 alone") << int(TextBox) << f10 << none << false;
    QTest::newRow("Ctrl+Shift+F10") << int(TextBox) << f10 << int(shift | Qt::ControlModifier) << false;
    QTest::newRow("Shift+Menu key") << int(ListWithActions) << menu << shift << false;
}

void ContextMenuKeysTest::keysOpenTheWidgetsMenu()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    Scene scene(static_cast<Kind>(kind));
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    scene.widget->setFocus();
    QVERIFY(scene.widget->hasFocus());

    const CaughtPopup caught
        = pressForPopup(scene.widget, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    if (!opens) {
        QCOMPARE(caught.popup, nullptr);
        return;
    }
    QVERIFY(caught.isMenu);
    // At the text cursor or the current item, not under the pointer.
    QVERIFY2(scene.place().contains(caught.at),
        qPrintable(QStringLiteral("menu at %1,%2").arg(caught.at.x()).arg(caught.at.y())));
}

void ContextMenuKeysTest::menuKeyAfterThePlatformsOwnEvent()
{
    QWidget window;
    auto* counter = new MenuCounter(true);
    (new QVBoxLayout(&window))->addWidget(counter);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    counter->setFocus();
    controls::ContextMenuKeys filter;
    qApp->installEventFilter(&filter);

    // X11 sends its own event for the Menu key just before the key: the key adds no second.
    QContextMenuEvent platforms(QContextMenuEvent::Keyboard, QPoint(1, 1), counter->mapToGlobal(QPoint(1, 1)));
    // Delivered as the platform delivers it: sendEvent would make it the program's own.
    const auto platformSends = [&] {
        QSpontaneKeyEvent::setSpontaneous(&platforms);
        qApp->notify(counter, &platforms);
    };
    platformSends();
    QTest::keyClick(counter, Qt::Key_Menu);
    QCOMPARE(counter->menus, 1);
    // Without one the key makes its own, every time.
    QTest::keyClick(counter, Qt::Key_Menu);
    QTest::keyClick(counter, Qt::Key_Menu);
    QCOMPARE(counter->menus, 3);
    // The platform's event is for the Menu key only.
    platformSends();
    QTest::keyClick(counter, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(counter->menus, 5);
    // The key whose menu the platform opened goes on as a key; those that opened one here do not.
    QCOMPARE(counter->keys, QList<int> { Qt::Key_Menu });
}

void ContextMenuKeysTest::keyNoMenuTakesGoesOn_data()
{
    QTest::addColumn<bool>("takes");
    QTest::newRow("a menu takes it") << true;
    QTest::newRow("no menu takes it") << false;
}

void ContextMenuKeysTest::keyNoMenuTakesGoesOn()
{
    QFETCH(bool, takes);
    QWidget window;
    auto* counter = new MenuCounter(takes);
    auto* other = new MenuCounter(true);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(counter);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    counter->setFocus();
    controls::ContextMenuKeys filter;
    qApp->installEventFilter(&filter);

    QTest::keyClick(counter, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(counter->menus, 1);
    QCOMPARE(counter->keys, takes ? QList<int>() : QList<int> { Qt::Key_F10 });
    // Only the focus widget is asked, not one the key was merely sent to.
    QTest::keyClick(other, Qt::Key_Menu);
    QCOMPARE(other->menus, 0);
    QCOMPARE(other->keys, QList<int> { Qt::Key_Menu });
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::ContextMenuKeysTest)
#include "context_menu_keys_test.moc"
