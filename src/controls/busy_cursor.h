#pragma once

#include "harnix/messages.h"

#include <QString>

#include <functional>

class QWidget;

namespace velmora::controls {

// The hourglass for as long as the object lives, whichever way its scope ends: over the whole
// application, or only over one widget (a dialog that stays usable beside the others).
class BusyCursor {
public:
    BusyCursor();
    explicit BusyCursor(QWidget& widget);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QWidget* m_widget = nullptr;
};

// Runs one command under the hourglass, as runGuarded does: a failure is shown in the standard
// error box once the normal pointer is back, and the result is false. The second form puts the
// hourglass over `widget` only.
bool runBusy(harnix::Messages& messages, const QString& source, const std::function<void()>& command);
bool runBusy(QWidget& widget, harnix::Messages& messages, const QString& source, const std::function<void()>& command);

} // namespace velmora::controls
