#pragma once

class QLineEdit;
class QString;

namespace velmora::controls {

// Lets only digits be typed, pasted or dropped into the box; text set by the program is not
// checked, so a box can still show "1:24.145" and have separators added while typing.
// Installing it twice on the same box does nothing more.
void setDigitsOnly(QLineEdit* box);
bool isDigitsOnly(const QLineEdit* box);

// True when every character is an ASCII digit 0-9, and for "".
bool allDigits(const QString& text);

} // namespace velmora::controls
