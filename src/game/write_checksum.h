#pragma once

#include "namespaces.h"

#include <QString>

namespace velmora::harnix {
class Messages;
}

namespace velmora::game {

// Renews the GP2 checksum of a file through Corvex; tells the user when Corvex reports a failure.
// A Corvex that cannot be loaded raises RuntimeError for the caller's error box.
void WriteChecksum(const QString& path, Messages& messages);

} // namespace velmora::game
