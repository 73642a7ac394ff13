#pragma once

class QLineEdit;

namespace velmora::controls {

// Typing rules of the boxes for lap times and record dates. Both make the box digits-only; after
// each keystroke other than Delete and Backspace that changes the text, a separator is appended
// when the text has reached its length and the caret goes to the end. After Delete or Backspace
// nothing is appended, so separators can be removed. Installing one twice changes nothing.
//
// A paste (keys, the context menu, a middle click, a drop) of digits is typed digit by digit; of a
// whole value in the box's own form ("1:24.145", a real date "1999-06-19") replaces the text; of
// anything else changes nothing and shows a short tip beside the box.

// ":" after exactly 1 character, "." after exactly 4: typing 124145 gives "1:24.145".
void TimeEntryMask(QLineEdit* box);
// "-" after exactly 4 or exactly 7 characters: typing 19990619 gives "1999-06-19".
void DateEntryMask(QLineEdit* box);

bool hasEntryMask(const QLineEdit* box);

} // namespace velmora::controls
