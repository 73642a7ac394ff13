/*
 * Builds synthetic track files, computing the checksum after the last change because a later edit
 * would make it stale.
 */
#include "support/info_block_fixture.h"

#include "support/file_fixtures.h"

namespace velmora::test {

QByteArray trackWithHead(const QByteArray& head, qsizetype size)
{
    QByteArray bytes(size, '\0');
    // Byte 3800 gives 26600 % 26 = 2, the letter C; the next gives 9, the letter J.
    for (qsizetype i = 3800; i < size; ++i)
        bytes[i] = static_cast<char>('A' + (i * 7) % 26);
    for (qsizetype i = 0; i < head.size() && i < size; ++i)
        bytes[i] = head[i];
    return withGp2Checksum(bytes);
}

QByteArray withJamTail(QByteArray file, const QByteArray& tail)
{
    for (qsizetype i = 0; i < tail.size(); ++i)
        file[file.size() - 8 + i] = tail[i];
    return withGp2Checksum(file);
}

} // namespace velmora::test
