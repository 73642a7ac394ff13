#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

namespace velmora::season {

class SeasonDocument;

// Season files of three other programs, fixed-size records of 16 slots, told apart by their exact
// length. They are only ever read: each converter writes the slots into a season file of ours.

inline constexpr qint64 kSeason14336Size = 14336;
inline constexpr qint64 kSeason14288Size = 14288;
inline constexpr qint64 kSeason9826Size = 9826;

// One value of a slot, as it goes into "Track n".
struct ForeignValue {
    QString key;
    QString value;

    bool operator==(const ForeignValue&) const = default;
};
// A slot's values in the order they are written.
using ForeignSlot = QList<ForeignValue>;
using ForeignSeason = std::array<ForeignSlot, 16>;

// The slots of an image of the file. RuntimeError 5 "This file is not supported by Gp2 Velmora."
// when the image does not have the format's length.
//
// 14336 bytes: length-prefixed texts; a length byte that runs past its field is cut at the field's
// end. The 16-bit length and tyre wear are unsigned (0-65535). Every slot gives all nine keys.
ForeignSeason readSeason14336(QByteArrayView bytes);
// 14288 bytes: blank-padded texts; a field that trims to the format's empty marker gives no key.
ForeignSeason readSeason14288(QByteArrayView bytes);
// 9826 bytes: as 14288 with its own layout and markers; the 17th record is not read.
ForeignSeason readSeason9826(QByteArrayView bytes);
// Whichever of the three the length names.
ForeignSeason readForeignSeason(QByteArrayView bytes);
bool isForeignSeasonSize(qint64 size);

// RuntimeError 380 naming the slot, the key and `source` (when given) for the first value a season
// of ours cannot hold: a text of the 14336-byte format may be 255 characters, one more than a
// season reads back.
void requireForeignSeasonValues(const ForeignSeason& season, const QString& source = QString());

// Writes the slots of `season` into `target` as SaveIniValue writes them one value at a time, in
// one write of the file; the target's other sections and keys are left as they are. A value a
// season cannot hold is refused first (requireForeignSeasonValues), with `target` untouched.
void writeForeignSeason(const ForeignSeason& season, const QString& target);
// The same on a season file image in memory (an empty one gets the file's "[Track 1]" start), with
// no refusal; the fuzz target checks the converters' output through it.
QByteArray foreignSeasonProfile(const ForeignSeason& season, const QByteArray& profile = QByteArray());

// Read `source`, write `target`. RuntimeError when the source cannot be read or has another length,
// or holds a value a season cannot hold (named with the source, `target` untouched).
void ConvertSeason14336(const QString& source, const QString& target);
void ConvertSeason14288(const QString& source, const QString& target);
void ConvertSeason9826(const QString& source, const QString& target);
// The converter the source's length names.
void convertForeignSeason(const QString& source, const QString& target);

// Opening a file of one of the three lengths converts it.
void registerForeignSeasons(SeasonDocument& document);

} // namespace velmora::season
