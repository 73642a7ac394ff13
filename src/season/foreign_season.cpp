#include "season/foreign_season.h"

#include "harnix/atomic_file.h"
#include "harnix/bytes.h"
#include "harnix/file_access.h"
#include "harnix/number_text.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"
#include "season/season_value.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace velmora::season {

namespace {

constexpr int kSlots = 16;

// The track length of the 14336-byte format is in feet.
constexpr double kFeetPerMetre = 3.28212677519917;

harnix::RuntimeError notSupported()
{
    return harnix::RuntimeError(
        harnix::ErrorCode::InvalidArgument, QStringLiteral("This file is not supported by Gp2 Velmora."));
}

void requireSize(QByteArrayView bytes, qint64 size)
{
    if (bytes.size() != size)
        throw notSupported();
}

// Little-endian and unsigned: a high byte of 128 or more is a large value, not a negative one.
unsigned word16(QByteArrayView record, qsizetype offset)
{
    return harnix::byteAt(record, offset) + 256u * harnix::byteAt(record, offset + 1);
}

// A text ends at its first NUL: what follows is padding, and NULs in a season show as boxes (a
// path of NULs would make a slot look occupied).
QByteArrayView untilNul(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

// A length byte, then the text, in a field of `size` bytes. A length that would run past the
// field takes what the field holds: the bytes beyond belong to the next field.
QString prefixedText(QByteArrayView record, qsizetype offset, qsizetype size)
{
    const qsizetype length = std::min<qsizetype>(harnix::byteAt(record, offset), size - 1);
    return harnix::fromWindows1252(untilNul(record.sliced(offset + 1, length)));
}

// Only blanks pad these fields.
QString blankTrimmed(QByteArrayView record, qsizetype offset, qsizetype size)
{
    QByteArrayView text = untilNul(record.sliced(offset, size));
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return harnix::fromWindows1252(text);
}

struct PaddedField {
    qsizetype offset;
    qsizetype size;
    const char* key;
    const char* emptyMarker;
};

// Fields in the order their keys are written; the marker compares exactly, letter case included.
ForeignSeason readPadded(QByteArrayView bytes, qsizetype recordSize, const PaddedField* fields, int count)
{
    ForeignSeason season;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QByteArrayView record = bytes.sliced(recordSize * slot, recordSize);
        for (int f = 0; f < count; ++f) {
            const PaddedField& field = fields[f];
            const QString value = blankTrimmed(record, field.offset, field.size);
            if (value != QLatin1String(field.emptyMarker))
                season[slot].append({ QString::fromLatin1(field.key), value });
        }
    }
    return season;
}

// A season is known by "[Track 1]" at its start; a first slot with nothing to write would
// otherwise leave a file that is refused when opened again after saving.
constexpr char kSeasonStart[] = "[Track 1]\r\n";

// The slots' values in the order they are written, slot 1 first.
QList<IniValue> seasonValues(const ForeignSeason& season)
{
    QList<IniValue> values;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const QString section = slotSection(slot);
        for (const ForeignValue& value : season[static_cast<std::size_t>(slot - 1)])
            values.append({ section, value.key, value.value });
    }
    return values;
}

} // namespace

ForeignSeason readSeason14336(QByteArrayView bytes)
{
    requireSize(bytes, kSeason14336Size);
    constexpr qsizetype kRecord = 896;
    ForeignSeason season;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QByteArrayView r = bytes.sliced(kRecord * slot, kRecord);
        const auto metres = harnix::roundHalfEven(word16(r, 364) / kFeetPerMetre);
        season[slot] = {
            { QStringLiteral("TPath"), prefixedText(r, 0, 256) },
            { QStringLiteral("Name"), prefixedText(r, 256, 27) },
            { QStringLiteral("Country"), prefixedText(r, 283, 54) },
            { QStringLiteral("Adjective"), prefixedText(r, 337, 27) },
            { QStringLiteral("Length"), QString::number(metres) },
            { QStringLiteral("Laps"), QString::number(harnix::byteAt(r, 366)) },
            { QStringLiteral("Ware"), QString::number(word16(r, 368)) },
            // A length byte and at most 255 characters; the field's last four bytes are not text.
            { QStringLiteral("BPic"), prefixedText(r, 380, 256) },
            { QStringLiteral("SPic"), prefixedText(r, 640, 256) },
        };
    }
    return season;
}

ForeignSeason readSeason14288(QByteArrayView bytes)
{
    requireSize(bytes, kSeason14288Size);
    static constexpr PaddedField kFields[] = {
        { 220, 20, "Adjective", "No Data" },
        { 200, 20, "Country", "No Data" },
        { 270, 3, "Laps", "No" },
        { 240, 30, "Name", "No Data" },
        { 273, 200, "SPic", "" },
        { 473, 200, "BPic", "" },
        { 0, 200, "TPath", "No Data" },
        { 673, 4, "Length", "No" },
    };
    return readPadded(bytes, 893, kFields, static_cast<int>(std::size(kFields)));
}

ForeignSeason readSeason9826(QByteArrayView bytes)
{
    requireSize(bytes, kSeason9826Size);
    static constexpr PaddedField kFields[] = {
        { 0, 22, "Name", "NoTh" },
        { 22, 22, "Country", "NoTh" },
        { 44, 22, "Adjective", "NoTh" },
        { 66, 3, "Laps", "NoT" },
        { 69, 5, "Ware", "NoTh" },
        { 74, 100, "SPic", "NoTh" },
        { 174, 100, "BPic", "NoTh" },
        { 274, 100, "TPath", "NoTh" },
        { 474, 4, "Length", "NoTh" },
    };
    return readPadded(bytes, 578, kFields, static_cast<int>(std::size(kFields)));
}

bool isForeignSeasonSize(qint64 size)
{
    return size == kSeason14336Size || size == kSeason14288Size || size == kSeason9826Size;
}

ForeignSeason readForeignSeason(QByteArrayView bytes)
{
    switch (bytes.size()) {
    case kSeason14336Size:
        return readSeason14336(bytes);
    case kSeason14288Size:
        return readSeason14288(bytes);
    case kSeason9826Size:
        return readSeason9826(bytes);
    default:
        throw notSupported();
    }
}

void requireForeignSeasonValues(const ForeignSeason& season, const QString& source)
{
    const QString in = source.isEmpty() ? QString() : QStringLiteral(" in ") + source;
    for (int slot = 1; slot <= kSlots; ++slot) {
        for (const ForeignValue& value : season[static_cast<std::size_t>(slot - 1)])
            requireSeasonValue(value.value, QStringLiteral("slot %1 %2").arg(slot).arg(value.key) + in);
    }
}

void writeForeignSeason(const ForeignSeason& season, const QString& target)
{
    requireForeignSeasonValues(season);
    // The whole season in one replace: a failed write leaves no half-made file behind.
    const QByteArray existing = QFileInfo(target).isFile() ? harnix::readWholeFile(target) : QByteArray();
    harnix::writeFileAtomically(target, foreignSeasonProfile(season, existing));
}

QByteArray foreignSeasonProfile(const ForeignSeason& season, const QByteArray& profile)
{
    return profileWriteAll(profile.isEmpty() ? QByteArray(kSeasonStart) : profile, seasonValues(season));
}

namespace {

void convertWith(ForeignSeason (*read)(QByteArrayView), const QString& source, const QString& target)
{
    const ForeignSeason season = read(harnix::readWholeFile(source));
    requireForeignSeasonValues(season, source);
    writeForeignSeason(season, target);
}

} // namespace

void ConvertSeason14336(const QString& source, const QString& target)
{
    convertWith(readSeason14336, source, target);
}

void ConvertSeason14288(const QString& source, const QString& target)
{
    convertWith(readSeason14288, source, target);
}

void ConvertSeason9826(const QString& source, const QString& target)
{
    convertWith(readSeason9826, source, target);
}

void convertForeignSeason(const QString& source, const QString& target)
{
    convertWith(readForeignSeason, source, target);
}

void registerForeignSeasons(SeasonDocument& document)
{
    document.setConverter(kSeason14336Size, ConvertSeason14336);
    document.setConverter(kSeason14288Size, ConvertSeason14288);
    document.setConverter(kSeason9826Size, ConvertSeason9826);
}

} // namespace velmora::season
