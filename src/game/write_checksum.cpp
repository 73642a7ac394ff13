#include "game/write_checksum.h"

#include "game/corvex_library.h"
#include "harnix/messages.h"

void WriteChecksum(const QString& path, Messages& messages)
{
    if (corvex::checkSum(path) != 0)
        return;
    messages.critical(QStringLiteral("Error when writing checksum to file ") + path + QStringLiteral("."));
}
