#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace velmora::test {

// An image of a foreign season file: `recordSize`-byte records, slot 1 in the first, the whole
// file `size` bytes, every byte `fill` until something is put into it.
class ForeignSeasonImage {
public:
    ForeignSeasonImage(qsizetype size, qsizetype recordSize, char fill);

    // Raw bytes at `offset` of the slot's record (slot 1-17).
    void put(int slot, qsizetype offset, const QByteArray& bytes);
    // A length byte followed by the text.
    void putPrefixed(int slot, qsizetype offset, const QByteArray& text);
    // The text followed by blanks up to `width`.
    void putPadded(int slot, qsizetype offset, qsizetype width, const QByteArray& text);

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qsizetype m_recordSize;
};

// Zero-filled 14336-byte image; blank-filled 14288- and 9826-byte images.
ForeignSeasonImage season14336Image();
ForeignSeasonImage season14288Image();
ForeignSeasonImage season9826Image();

// The keys of one section of a profile file in the order of its lines.
QStringList sectionKeys(const QString& file, const QString& section);

} // namespace velmora::test
