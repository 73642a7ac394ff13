/*
 * Reads a whole zip into memory by entry index, closing the archive before each throw that follows
 * a successful open.
 */
#include "support/zip_contents.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

namespace velmora::test {

QMap<QString, QByteArray> zipContents(const QString& path)
{
    int error = 0;
    // ZIP_CHECKCONS also makes the open fail when the archive's headers disagree with each other.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr)
        throw std::runtime_error("no readable zip: " + path.toStdString());
    QMap<QString, QByteArray> entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        zip_file_t* file = zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) == 0
            ? zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)
            : nullptr;
        if (file == nullptr) {
            zip_close(zip);
            throw std::runtime_error("unreadable zip entry in " + path.toStdString());
        }
        QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // The buffer has the entry's uncompressed size, so a short read, or -1 on error, is caught
        // here.
        if (read != static_cast<zip_int64_t>(stat.size)) {
            zip_close(zip);
            throw std::runtime_error("short zip entry in " + path.toStdString());
        }
        // QMap::insert replaces the value of a repeated name, so the last such entry wins.
        entries.insert(QString::fromUtf8(stat.name), bytes);
    }
    zip_close(zip);
    return entries;
}

} // namespace velmora::test
