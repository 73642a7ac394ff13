#pragma once

#include "velmtool/command.h"

#include <QStringList>

#include <vector>

namespace velmora::tool {

// What the shell may put in place of the last of the words typed after "velmtool" (the one being
// completed, "" for a new one): command words, then the command's options and the choices of an
// option's value, all read from the command table. Empty where a file name goes.
QStringList completionCandidates(const std::vector<Command>& commands, const QStringList& words);

} // namespace velmora::tool
