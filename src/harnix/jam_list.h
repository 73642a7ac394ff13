#pragma once

#include <QByteArray>
#include <QStringList>

namespace velmora::harnix {

// The jam list at the end of a track file lies in the 2500 bytes from L - 2505 to L - 6.
constexpr qsizetype kJamWindowSize = 2500;
constexpr qsizetype kJamWindowStart = 2505; // counted back from the end of the file

// Reads the names out of a jam window: N entries, empty ones where no name was found.
// RuntimeError when the window holds no list (no ".jam", one within the first 50 bytes,
// no zero byte before it, a count of 0, more names than the count).
QStringList readJamList(const QByteArray& window);

// Reads the window of a track file and its list. RuntimeError for a file shorter than 2505 bytes.
QStringList readTrackJamList(const QString& trackFile);

} // namespace velmora::harnix
