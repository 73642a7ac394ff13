#pragma once

#include <functional>

class QWidget;

namespace velmora::app {

// Runs `work` once, as `window` gets its first paint event (before the paint itself).
void onFirstPaint(QWidget& window, std::function<void()> work);

// Runs `work` once, as `widget` gets its first show event (before anything of it is painted).
void onFirstShow(QWidget& widget, std::function<void()> work);

// Runs `work` from the event loop once `window` has been painted for the first time: for what the
// start-up owes but nothing on screen needs (the window icon, the file association).
void runAfterFirstPaint(QWidget& window, std::function<void()> work);

} // namespace velmora::app
