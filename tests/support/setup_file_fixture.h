#pragma once

#include "setup/car_setup.h"

#include <QByteArray>

namespace velmora::test {

// A setup file as the game writes it: a 32-byte header with the format's mark, the record and a
// valid checksum.
QByteArray setupFileBytes(const setup::CarSetup& setup);

} // namespace velmora::test
