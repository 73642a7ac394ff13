/*
 * Keeps each toolbar's look in its own dynamic property "flat" and copies it to the auto-raise
 * flag of its buttons, so the toggle can work out the next state from the toolbar alone.
 */
#include "app/shell_styles.h"

#include <QAbstractItemView>
#include <QToolBar>
#include <QToolButton>

namespace velmora::app {

namespace {

QList<QToolButton*> buttonsOf(const QToolBar* toolbar)
{
    // Buttons nested inside another widget on the toolbar are not found and keep their look.
    return toolbar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
}

} // namespace

void ToggleFlatToolbar(QToolBar* toolbar)
{
    if (toolbar == nullptr)
        return;
    // A toolbar without the property reads as raised, so its first toggle makes it flat.
    const bool flat = !isFlatToolbar(toolbar);
    toolbar->setProperty("flat", flat);
    for (QToolButton* button : buttonsOf(toolbar))
        button->setAutoRaise(flat);
    toolbar->update();
}

bool isFlatToolbar(const QToolBar* toolbar)
{
    return toolbar != nullptr && toolbar->property("flat").toBool();
}

void setRaisedToolbar(QToolBar* toolbar)
{
    toolbar->setProperty("flat", false);
    for (QToolButton* button : buttonsOf(toolbar))
        button->setAutoRaise(false);
}

void SetFullRowSelect(QAbstractItemView* listView)
{
    if (listView != nullptr)
        listView->setSelectionBehavior(QAbstractItemView::SelectRows);
}

} // namespace velmora::app
