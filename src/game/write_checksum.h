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

// Replaces the file at path with content and its renewed checksum in one step: both go into a
// temporary file beside it (through Corvex), which then replaces the file by a rename, keeping its
// permissions. A run killed halfway leaves the old file whole, never new bytes under an old
// checksum. When the result equals the file's bytes nothing is replaced and false is returned.
// A failed checksum leaves the file as it was (RuntimeError 75 naming it).
bool replaceWithChecksum(const QString& path, const QByteArray& content);

} // namespace velmora::game
