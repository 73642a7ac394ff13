#pragma once

#include <QString>

namespace velmora::track {

// The two checksum words a file carries in its last four bytes, as the View Checksum box shows them:
// "Checksum1=1234 (34 12)\nChecksum2=ABCD (CD AB)". Raises RuntimeError when the file cannot be read
// or is shorter than four bytes.
QString checksumViewText(const QString& path);

} // namespace velmora::track
