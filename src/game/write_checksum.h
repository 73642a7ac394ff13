#pragma once

#include <QString>

namespace velmora::harnix {
class Messages;
}

namespace velmora::game {

// Renews the GP2 checksum of a file through Corvex (replaceWithChecksum over its own bytes); tells
// the user when that fails, naming the file and the cause, and leaves the file as it was.
// A Corvex that cannot be loaded raises RuntimeError for the caller's error box.
void WriteChecksum(const QString& path, harnix::Messages& messages);

// Replaces the file at path with content and its renewed checksum in one step: Corvex renews the
// checksum in a copy beside the file (".<name>.velmora-XXXXXX.tmp", removed afterwards), and the
// result replaces the file by one rename (writeFileAtomically), keeping its permissions. A run
// killed halfway leaves the old file whole, never new bytes under an old checksum. When the result
// equals the file's bytes nothing is replaced and false is returned. Any failure leaves the file
// as it was: RuntimeError naming it (70 read-only, 62 content shorter than a checksum, 61 disk
// full, 75 a failed checksum or another failure).
bool replaceWithChecksum(const QString& path, const QByteArray& content);

// replaceWithChecksum for a file that may not exist yet (a new lap record file): the file is made
// with content and its checksum in one rename, or replaced as above.
void writeWithChecksum(const QString& path, const QByteArray& content);

} // namespace velmora::game
