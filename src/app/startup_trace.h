#pragma once

class QWidget;

namespace velmora::app {

// With VELMORA_TRACE_STARTUP set, the first time the window is painted prints "velm: window shown"
// on stderr; with the value "exit" the program then ends. For measuring the start-up from outside
// (the start-up benchmark), which times the line.
void traceStartupIfAsked(QWidget& window);

} // namespace velmora::app
