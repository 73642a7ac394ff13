#pragma once

class QLineEdit;

namespace velmora::controls {

// Selects the whole text of the focused text box; text boxes that select their content on entry call it.
void SelectAllText();

// Calls SelectAllText whenever the box receives the focus, after the click that gave it the
// focus has placed the caret (which would otherwise undo the selection).
void selectAllOnFocus(QLineEdit* box);

} // namespace velmora::controls
