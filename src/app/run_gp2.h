#pragma once

#include "namespaces.h"

#include <QString>

namespace velmora::app {

// The directory the "Run Gp2" program starts in: its path up to and including the last "/";
// "" when the path has none (the program then starts without a working directory of its own).
QString runGp2WorkingDirectory(const QString& runGp2Path);

// Starts the program detached in that directory. Whether it started is not examined: a program
// that cannot be started gives no message.
void RunGp2(const QString& runGp2Path);

} // namespace velmora::app
