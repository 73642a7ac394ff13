/*
 * Keeps anything but digits out of a line edit by filtering its events: a result of true drops an
 * event before the box sees it, false lets it through. Text arriving by key, paste, input method,
 * drop or middle click is refused whole when one character is not a digit, never stripped. The
 * context menu is rebuilt so that its Paste entry follows the same rule. A property on the box
 * records that the filter is installed.
 */
#include "controls/digits_only.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace velmora::controls {

namespace {

const char* const filterName = "digitsOnlyFilter";

// Typed control characters (backspace, tab, return) carry text too; they are not input.
bool isPrintable(const QString& text)
{
    for (const QChar c : text) {
        if (c.isPrint())
            return true;
    }
    return false;
}

class DigitsOnlyFilter final : public QObject {
public:
    explicit DigitsOnlyFilter(QLineEdit* box)
        : QObject(box)
        , m_box(box)
    {
        // A mark on the box itself, so a second install can tell that one is there.
        box->setProperty(filterName, true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                return !allDigits(QGuiApplication::clipboard()->text());
            // "7" passes and "a" is dropped; Backspace carries only a control character, so it
            // passes and still edits the box.
            return isPrintable(key->text()) && !allDigits(key->text());
        }
        case QEvent::InputMethod:
            // An update that commits nothing has an empty string, which counts as all digits and
            // passes.
            return !allDigits(static_cast<QInputMethodEvent*>(event)->commitString());
        case QEvent::Drop: {
            const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
            return !data || !allDigits(data->text());
        }
        case QEvent::MouseButtonRelease:
            // X11 pastes the selection on a middle click.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton
                && !allDigits(QGuiApplication::clipboard()->text(QClipboard::Selection));
        case QEvent::ContextMenu: {
            // The box owns this menu and may be destroyed while exec() runs its event loop; the
            // guarded pointer is then null and the delete below does nothing.
            QPointer<QMenu> menu = m_box->createStandardContextMenu();
            if (!menu)
                return false;
            const bool pasteOk = allDigits(QGuiApplication::clipboard()->text());
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QLatin1String("edit-paste") && !pasteOk)
                    action->setEnabled(false);
            }
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            delete menu;
            return true;
        }
        default:
            return false;
        }
    }

private:
    QLineEdit* m_box;
};

} // namespace

void setDigitsOnly(QLineEdit* box)
{
    if (!box || isDigitsOnly(box))
        return;
    // Qt runs the newest filter first, so one installed on the box later sees each event before
    // this one.
    box->installEventFilter(new DigitsOnlyFilter(box));
}

bool isDigitsOnly(const QLineEdit* box)
{
    return box && box->property(filterName).toBool();
}

bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace velmora::controls
