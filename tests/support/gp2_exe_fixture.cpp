/*
 * Writes test executables that have an edition's size, with a marker for version 1, and builds the
 * bytes of a circuit text block. The writers throw when a file cannot be written, so a test does
 * not go on with a half-made fixture.
 */
#include "support/gp2_exe_fixture.h"

#include "game/exe_offsets.h"
#include "harnix/text_codec.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace velmora::test {

QString writeGp2Exe(const QString& dir, int exeVersion, const QString& fileName)
{
    qint64 size = 0;
    for (const game::GameEdition& edition : game::kGameEditions) {
        if (edition.exeVersion == exeVersion)
            size = edition.exeSize;
    }
    // Zero means the table has no edition of this version; the check comes before a file is
    // created.
    if (size == 0)
        throw std::invalid_argument("no such edition");
    QString path = QDir(dir).filePath(fileName);
    writeSizedFile(path, size);
    if (exeVersion == 1)
        writeBytesAt(
            path, game::kUsEnglishMarkerOffset, QByteArray(game::kUsEnglishMarker, game::kUsEnglishMarkerSize));
    return path;
}

void writeSizedFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
        throw std::runtime_error("cannot write fixture " + path.toStdString());
}

void writeBytesAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    // ReadWrite keeps the existing contents, where WriteOnly alone would truncate the file.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
}

QByteArray trackTextBlock(const QStringList& names, const QStringList& countries, const QStringList& adjectives)
{
    const auto texts = [](const QStringList& list) {
        QByteArray out;
        for (const QString& text : list)
            out += harnix::toWindows1252(text) + '\0';
        // Each text already has its own zero, so 17 zeros follow the last character of a list's
        // last text.
        return out + QByteArray(16, '\0');
    };
    QByteArray block = texts(names);
    for (int group = 0; group < 5; ++group)
        block += texts(countries);
    return block + texts(adjectives);
}

} // namespace velmora::test
