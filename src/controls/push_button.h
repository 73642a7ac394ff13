#pragma once

class QPushButton;
class QWidget;

namespace velmora::controls {

// A dialog's push button under its object name. It never becomes the default on focus: Return
// keeps pressing the dialog's own default button.
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption);

} // namespace velmora::controls
