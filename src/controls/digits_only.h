#pragma once

class QLineEdit;

namespace velmora::controls {

// Lets only digits be typed, pasted or dropped into the box; text set by the program is not
// checked, so a box can still show "1:24.145" and have separators added while typing.
// Installing it twice on the same box does nothing more.
void setDigitsOnly(QLineEdit* box);
bool isDigitsOnly(const QLineEdit* box);

} // namespace velmora::controls
