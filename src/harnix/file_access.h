#pragma once

#include "namespaces.h"

#include <QIODevice>
#include <QString>

class QFile;

namespace velmora::harnix {

// Read-only is the owner's write bit. It is honoured even when the process could write anyway
// (as root), the way a read-only file stays unwritten on the game's own platform.
bool isReadOnlyFile(const QString& path);

// Opens an existing file; never creates one. RuntimeError 53 when it is missing, 70 when it is
// read-only and the mode writes, else the error of the failed open.
void openExistingFile(QFile& file, QIODevice::OpenMode mode);

} // namespace velmora::harnix
