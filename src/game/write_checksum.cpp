#include "write_checksum.h"

#include "corvex_library.h"
#include "messages.h"

void WriteChecksum(const QString& path, Messages& messages)
{
    if (corvex::checkSum(path) != 0)
        return;
    messages.critical(QStringLiteral("Error when writing checksum to file ") + path + QStringLiteral("."));
}
