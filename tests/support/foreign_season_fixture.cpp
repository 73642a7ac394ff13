/*
 * Builds season file images in memory and reads back the key order of a profile section. An image
 * starts as one repeated fill byte and the put methods overwrite parts of it, so a test sets only
 * the fields it needs.
 */
#include "support/foreign_season_fixture.h"

#include "support/file_fixtures.h"

namespace velmora::test {

ForeignSeasonImage::ForeignSeasonImage(qsizetype size, qsizetype recordSize, char fill)
    : m_bytes(size, fill)
    , m_recordSize(recordSize)
{
}

void ForeignSeasonImage::put(int slot, qsizetype offset, const QByteArray& bytes)
{
    // Slots count from 1: with 896-byte records, offset 10 of slot 2 is byte 896 * 1 + 10 = 906.
    m_bytes.replace(m_recordSize * (slot - 1) + offset, bytes.size(), bytes);
}

void ForeignSeasonImage::putPrefixed(int slot, qsizetype offset, const QByteArray& text)
{
    put(slot, offset, char(static_cast<unsigned char>(text.size())) + text);
}

void ForeignSeasonImage::putPadded(int slot, qsizetype offset, qsizetype width, const QByteArray& text)
{
    // A longer text is cut to the width, so the next field stays untouched.
    put(slot, offset, text.leftJustified(width, ' ', true));
}

ForeignSeasonImage season14336Image()
{
    return ForeignSeasonImage(14336, 896, '\0');
}

ForeignSeasonImage season14288Image()
{
    return ForeignSeasonImage(14288, 893, ' ');
}

ForeignSeasonImage season9826Image()
{
    return ForeignSeasonImage(9826, 578, ' ');
}

QStringList sectionKeys(const QString& file, const QString& section)
{
    QStringList keys;
    bool inside = false;
    for (const QByteArray& raw : readFileBytes(file).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // For "[Abc]" the closing bracket is at 4, so 3 characters from index 1 are compared.
            inside = QString::fromLatin1(line.mid(1, line.indexOf(']') - 1)) == section;
            continue;
        }
        if (inside && line.contains('='))
            keys << QString::fromLatin1(line.left(line.indexOf('=')));
    }
    return keys;
}

} // namespace velmora::test
