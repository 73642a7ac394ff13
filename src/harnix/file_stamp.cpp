/*
 * Condenses one stat call, which follows links, into a stamp that callers can compare.
 */
#include "harnix/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace velmora::harnix {

std::optional<FileStamp> fileStamp(const QString& file)
{
    struct stat status { };
    if (::stat(QFile::encodeName(file).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Seconds are widened before multiplying; 2 s and 5 ns give 2000000005.
    return FileStamp { static_cast<qint64>(status.st_size),
        static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
        static_cast<quint64>(status.st_ino), static_cast<quint64>(status.st_dev) };
}

} // namespace velmora::harnix
