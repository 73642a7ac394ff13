/*
 * Formats the last four bytes of a file as two hexadecimal words, low byte first, with the single
 * bytes beside each.
 */
#include "track/checksum_view.h"

#include "harnix/runtime_error.h"

#include <QFile>

namespace velmora::track {

namespace {

QString hex(unsigned value)
{
    // No leading zeros are added, so a byte of 5 shows as "5".
    return QString::number(value, 16).toUpper();
}

} // namespace

QString checksumViewText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    const qint64 size = file.size();
    if (size < 4)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    file.seek(size - 4);
    const QByteArray tail = file.read(4);
    // The read can still come up short after the size test, and the indexing below needs all four
    // bytes.
    if (tail.size() != 4)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    // Going through unsigned char keeps bytes from 80 hex upwards from being sign-extended, which
    // would spoil the combined words.
    const auto b = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(tail[i])); };
    // A negative 16-bit value shows as its four-digit two's complement, which is the unsigned word.
    const unsigned checksum1 = b(0) | (b(1) << 8);
    const unsigned checksum2 = b(2) | (b(3) << 8);
    return QStringLiteral("Checksum1=") + hex(checksum1) + QStringLiteral(" (") + hex(b(0)) + QLatin1Char(' ')
        + hex(b(1)) + QStringLiteral(")\nChecksum2=") + hex(checksum2) + QStringLiteral(" (") + hex(b(2))
        + QLatin1Char(' ') + hex(b(3)) + QLatin1Char(')');
}

} // namespace velmora::track
