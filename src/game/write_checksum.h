#pragma once

#include <QString>

class Messages;

// Renews the GP2 checksum of a file through Corvex; tells the user when Corvex reports a failure.
// A Corvex that cannot be loaded raises RuntimeError for the caller's error box.
void WriteChecksum(const QString& path, Messages& messages);
