#pragma once

#include <QString>

class QLineEdit;

namespace velmora::controls {

// A length limit that restricts typing only. Qt's maxLength also cuts text the program sets, so
// a stored value longer than the box allows (a 30-character driver in a 23-character box) would
// come back cut when the page writes it back. With these, a value set by the program stays whole
// until the user edits that box; typing never makes the text longer than the limit or than it was.
void limitTyping(QLineEdit* box, int limit);
// Sets a value the program holds, whole, and shows its start.
void setWholeText(QLineEdit* box, const QString& text);

} // namespace velmora::controls
