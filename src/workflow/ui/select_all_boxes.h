#pragma once

#include <QList>
#include <QObject>

class QCheckBox;

namespace velmora::workflow::ui {

// The "Select/Deselect All" box of the export and import dialogs. The first click after a showing
// checks every enabled box, the next unchecks every box, enabled or not, and so on in turn; a click
// on any other box checks chkAll exactly when no enabled box is left unchecked. Programmatic changes
// are not clicks, so they never start either rule.
class SelectAllBoxes : public QObject {
    Q_OBJECT
public:
    enum State { Deselected = 1, Selected = 2 }; // what the last click on chkAll did

    // `boxes` are the dialog's other check boxes; chkAll is not among them.
    SelectAllBoxes(QCheckBox* all, QList<QCheckBox*> boxes, QObject* parent = nullptr);

    // On every showing: the next click on chkAll selects.
    void reset();
    // chkAll checked, then unchecked again when an enabled box is unchecked.
    void recompute();

    State state() const { return m_state; }

private:
    void allClicked();

    QCheckBox* m_all;
    QList<QCheckBox*> m_boxes;
    State m_state = Deselected;
    bool m_busy = false;
};

} // namespace velmora::workflow::ui
