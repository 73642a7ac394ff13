/*
 * Selects a line edit's text, either at once for the focused box or each time a given box gains
 * the focus. The second way uses an event filter owned by the box, which defers the selection to
 * the event loop.
 */
#include "controls/select_all_text.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace velmora::controls {

void SelectAllText()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        edit->setSelection(0, static_cast<int>(edit->text().size()));
}

namespace {

class SelectOnFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
            QPointer<QLineEdit> box = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, [box] {
                // The focus may have moved on before the timer fires, and SelectAllText would then
                // select the text of another box.
                if (box && box->hasFocus())
                    SelectAllText();
            });
        }
        return false;
    }
};

} // namespace

void selectAllOnFocus(QLineEdit* box)
{
    if (box)
        box->installEventFilter(new SelectOnFocus(box));
}

} // namespace velmora::controls
