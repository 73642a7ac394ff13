/*
 * Keeps one master check box and a group of others in step, in both directions. A click on the
 * master sets the group by the turn kept in m_state, while a click in the group recomputes the
 * master's tick and leaves that turn alone.
 */
#include "workflow/ui/select_all_boxes.h"

#include <QCheckBox>

#include <utility>

namespace velmora::workflow::ui {

SelectAllBoxes::SelectAllBoxes(QCheckBox* all, QList<QCheckBox*> boxes, QObject* parent)
    : QObject(parent)
    , m_all(all)
    , m_boxes(std::move(boxes))
{
    connect(m_all, &QCheckBox::clicked, this, [this] { allClicked(); });
    for (QCheckBox* box : std::as_const(m_boxes))
        connect(box, &QCheckBox::clicked, this, [this] { recompute(); });
}

void SelectAllBoxes::reset()
{
    m_state = Deselected;
    m_busy = false;
}

// Disabled boxes do not count, so with none enabled chkAll ends up checked.
void SelectAllBoxes::recompute()
{
    m_busy = true;
    m_all->setChecked(true);
    for (const QCheckBox* box : std::as_const(m_boxes)) {
        if (box->isEnabled() && !box->isChecked()) {
            m_all->setChecked(false);
            break;
        }
    }
    m_busy = false;
}

void SelectAllBoxes::allClicked()
{
    if (m_busy)
        return;
    m_busy = true;
    // Qt has already flipped chkAll when clicked arrives, so the choice rests on m_state and the
    // tick is set again below to match it.
    const bool select = m_state == Deselected;
    for (QCheckBox* box : std::as_const(m_boxes)) {
        // Selecting passes over the disabled boxes; deselecting clears them too.
        if (!select || box->isEnabled())
            box->setChecked(select);
    }
    m_all->setChecked(select);
    m_state = select ? Selected : Deselected;
    m_busy = false;
}

} // namespace velmora::workflow::ui
