#pragma once

#include <QString>

// Directory of the running program without a trailing separator; VELMORA_PROGRAM_DIR names another.
QString programDirectory();
