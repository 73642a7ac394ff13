#pragma once

// Selects the whole text of the focused text box; text boxes that select their content on entry call it.
void SelectAllText();
