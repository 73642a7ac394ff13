#pragma once

#include "namespaces.h"

#include <QString>

namespace velmora::harnix {

// Directory of the running program without a trailing separator; VELMORA_PROGRAM_DIR names another.
QString programDirectory();

} // namespace velmora::harnix
