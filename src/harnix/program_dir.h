#pragma once

#include "namespaces.h"

#include <QString>

namespace velmora::harnix {

// Directory of the running program without a trailing separator; VELMORA_PROGRAM_DIR names another.
QString programDirectory();

// The per-user data folder, where everything the program writes lives (the lap time store, the
// working files, Export.bat, user-supplied helper programs): the program folder stays read-only.
// VELMORA_DATA_DIR names another; made when missing. No trailing separator.
QString dataDirectory();

} // namespace velmora::harnix
