#pragma once

#include <QString>

namespace velmora::game {

// The two functions of libCorvex, opened by name from the library directory (harnix
// libraryDirectory: the program directory in a build tree) at first use.
// A library that cannot be opened raises RuntimeError for the caller's error box.
namespace corvex_library {

// Opens the library unless it is open already; the RuntimeError of a missing one for the caller.
void requireLoaded();

// Non-zero when the checksum of the file was recomputed and stored.
int checkSum(const QString& path);
// Writes the .jad form of a jam file beside it.
void convertFile(const QString& path);

} // namespace corvex_library

} // namespace velmora::game
