/*
 * Converts between UTF-16 and Windows-1252 in both directions with one table for the bytes 0x80 to
 * 0x9F; outside that range a byte equals its code point. Decoding accepts every byte, and encoding
 * gives exactly one byte for each UTF-16 unit. The search for characters that do not fit relies on
 * this equal length to compare text and bytes by index.
 */
#include "harnix/text_codec.h"

namespace velmora::harnix {

namespace {

// 0x80-0x9F; 0 marks the five bytes Windows-1252 leaves undefined (kept as the C1 control).
constexpr char16_t kHighTable[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x80 becomes U+20AC, while 0x81 has a 0 in the table and stays U+0081, so decoded
        // bytes encode back to themselves.
        if (b >= 0x80 && b <= 0x9F && kHighTable[b - 0x80] != 0)
            out.append(QChar(kHighTable[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // U+0081 passes straight through, but U+0080 does not: its byte already means U+20AC, so
        // the table search finds nothing and it becomes '?'.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && kHighTable[u - 0x80] == 0)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHighTable[i] == u && u != 0) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(mapped);
    }
    return out;
}

QString charactersOutsideWindows1252(QStringView text)
{
    QString outside;
    const QByteArray bytes = toWindows1252(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A '?' byte is either a real question mark or a replacement; only the source character
        // tells which.
        const bool fits = bytes.at(i) != '?' || ch == QLatin1Char('?');
        if (fits)
            continue;
        // A character beyond the 16-bit range is two units: keep the pair together.
        const QString piece = ch.isHighSurrogate() && i + 1 < text.size() ? text.mid(i, 2).toString() : QString(ch);
        if (!outside.contains(piece))
            outside += piece;
        // Each half of a pair has its own '?' byte, so the index steps over the second half as
        // well.
        if (piece.size() == 2)
            ++i;
    }
    return outside;
}

} // namespace velmora::harnix
