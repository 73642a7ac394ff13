#include "game/write_checksum.h"
#include "namespaces.h"

#include "game/corvex_library.h"
#include "harnix/messages.h"

namespace velmora::game {

void WriteChecksum(const QString& path, Messages& messages)
{
    if (corvex_library::checkSum(path) != 0)
        return;
    messages.critical(QStringLiteral("Error when writing checksum to file ") + path + QStringLiteral("."));
}

} // namespace velmora::game
