#pragma once

#include <QBuffer>
#include <QByteArray>

#include <algorithm>

namespace velmora::test {

// A device over bytes in memory that takes the first `goodBytes` bytes written to it and fails
// every write after them, like a disk that fills up: the write that reaches the limit stores what
// fits and reports that many bytes, each later one reports -1 and changes nothing. Reading and
// seeking work as on a QBuffer, so a writer that reads its region first sees the real bytes.
// A QIODevice has no flush and its close cannot fail, so only writes fail here.
class FailingDevice final : public QBuffer {
public:
    FailingDevice(QByteArray* bytes, qint64 goodBytes)
        : QBuffer(bytes)
        , m_goodBytes(goodBytes)
    {
    }

    // The bytes taken so far.
    qint64 written() const { return m_written; }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 room = std::max<qint64>(0, m_goodBytes - m_written);
        if (room == 0 && len > 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = QBuffer::writeData(data, std::min(len, room));
        if (taken > 0)
            m_written += taken;
        return taken;
    }

private:
    qint64 m_goodBytes;
    qint64 m_written = 0;
};

} // namespace velmora::test
