/*
 * Lets a game file be edited in memory through the QIODevice interface. openStaged() fixes the
 * size, writeData() collects pieces with their positions, and readData() lays them over the bytes
 * from the disk. A commit reads the file afresh, applies the pieces in order and replaces it
 * whole; closing without one leaves the file untouched.
 */
#include "game/staged_file.h"

#include "game/write_checksum.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <algorithm>
#include <cstring>

namespace velmora::game {

StagedFile::StagedFile(const QString& path)
    : m_path(path)
    , m_file(path)
{
}

StagedFile::~StagedFile()
{
    StagedFile::close();
}

void StagedFile::openStaged()
{
    // Opened read-only: the write mode below belongs to the staged device, not to the file.
    harnix::openExistingFile(m_file, QIODevice::ReadOnly);
    m_size = m_file.size();
    m_writes.clear();
    // Unbuffered: every read must see the writes staged so far.
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void StagedFile::close()
{
    if (isOpen())
        QIODevice::close();
    m_file.close();
}

qint64 StagedFile::readData(char* data, qint64 maxSize)
{
    const qint64 at = pos();
    const qint64 count = std::min(maxSize, m_size - at);
    if (count <= 0)
        return 0;
    if (!m_file.seek(at) || m_file.read(data, count) != count)
        return -1;
    // Later writes overlay earlier ones, as commit() applies them. Reading 8 bytes at 10 with a
    // 6-byte write at 14 gives from 14 and to 18, so 4 bytes land at data + 4.
    for (const auto& [start, bytes] : m_writes) {
        const qint64 from = std::max(at, start);
        const qint64 to = std::min(at + count, start + bytes.size());
        if (from < to)
            std::memcpy(data + (from - at), bytes.constData() + (from - start), static_cast<size_t>(to - from));
    }
    return count;
}

qint64 StagedFile::writeData(const char* data, qint64 maxSize)
{
    const qint64 at = pos();
    // A write past the end is refused whole, not cut short.
    if (maxSize < 0 || at + maxSize > m_size)
        return -1;
    if (maxSize > 0)
        m_writes.emplace_back(at, QByteArray(data, maxSize));
    return maxSize;
}

void StagedFile::commit()
{
    // Taken out first, so a second commit finds nothing to write.
    const std::vector<std::pair<qint64, QByteArray>> writes = std::move(m_writes);
    close();
    if (writes.empty())
        return;
    QByteArray content = harnix::readWholeFile(m_path);
    // The file must still be the one the values were checked against.
    if (content.size() != m_size)
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, m_path + QStringLiteral(" changed since it was read"))
            .about(m_path);
    for (const auto& [start, bytes] : writes)
        content.replace(start, bytes.size(), bytes);
    // One replacement of the whole file: a failed write leaves it as it was.
    harnix::writeFileAtomically(m_path, content);
}

bool StagedFile::commitWithChecksum()
{
    // Unlike commit(), it goes on without staged writes, since the checksum alone may need
    // renewing.
    const std::vector<std::pair<qint64, QByteArray>> writes = std::move(m_writes);
    close();
    QByteArray content = harnix::readWholeFile(m_path);
    // The file must still be the one the values were checked against.
    if (!writes.empty() && content.size() != m_size)
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, m_path + QStringLiteral(" changed since it was read"))
            .about(m_path);
    for (const auto& [start, bytes] : writes)
        content.replace(start, bytes.size(), bytes);
    return replaceWithChecksum(m_path, content);
}

} // namespace velmora::game
