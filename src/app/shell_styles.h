#pragma once

class QAbstractItemView;
class QToolBar;

namespace velmora::app {

// Switches the flat look of one toolbar's buttons; the state is not read back.
void ToggleFlatToolbar(QToolBar* toolbar);
// True when the toolbar's buttons are drawn flat.
bool isFlatToolbar(const QToolBar* toolbar);
// Raised buttons, the look a toolbar starts with.
void setRaisedToolbar(QToolBar* toolbar);

// Selecting an item selects its whole row.
void SetFullRowSelect(QAbstractItemView* listView);

} // namespace velmora::app
