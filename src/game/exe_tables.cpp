/*
 * Translates between the season's texts and the bytes at known offsets of an open gp2.exe. Numbers
 * and switches are handled one at a time: a helper parses and range-checks the text, GP2Info gives
 * the offset for the edition, and the region functions do the reading or writing. The track texts
 * have no fixed offsets of their own, since each starts where the one before ends, so they are
 * read and rewritten as one block. Their raw bytes stay in m_texts between calls, which lets a
 * write keep untouched slots exactly. A room passed to setTextRoom counts only for the writes that
 * follow it.
 */
#include "game/exe_tables.h"

#include "game/device_region.h"
#include "game/exe_offsets.h"
#include "harnix/number_text.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::game {

namespace {

constexpr int kSlots = 16;
constexpr qsizetype kGap = 16; // zero bytes after each list of the text block
constexpr int kCountryGroups = 5;
// The distance from one slot's length to the next. Only the first two bytes of a record are read
// or written here; the other five are left alone.
constexpr qint64 kLengthRecordSize = 7;
constexpr qsizetype kPointCount = 26;
constexpr qsizetype kAidLevels = 5;
constexpr qsizetype kAidsPerLevel = 7;

constexpr quint8 kOneAsNullOn = 255;
constexpr quint8 kOneAsNullOff = 254;
// The limiter and CCFuel switches use the same two values in opposite senses: 116 is on for the
// limiter but hidden for CCFuel, so the pairs cannot share constants.
constexpr quint8 kLimiterOn = 116;
constexpr quint8 kLimiterOff = 235;
constexpr quint8 kUseTeamYes = 0;
constexpr quint8 kUseTeamNo = 255;
constexpr quint8 kCCFuelShown = 235;
constexpr quint8 kCCFuelHidden = 116;

// The size is given so that each pattern is exactly the two bytes that are compared and written.
const QByteArray kSaveLapOn1("\x64\x90", 2);
const QByteArray kSaveLapOn2("\x90\x90", 2);
const QByteArray kSaveLapOff1("\x5C\x72", 2);
const QByteArray kSaveLapOff2("\x72\x5C", 2);

// Slots count from 1, while the table offsets use slot - 1. Slot 0 would therefore reach the bytes
// before a table, and slot 17 those after it.
void requireSlot(int slot)
{
    if (slot < 1 || slot > kSlots)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
}

// Being noreturn, it lets the reader use a found position straight after its check, with no other
// branch.
[[noreturn]] void damagedTextBlock()
{
    throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
        QStringLiteral("The track texts in gp2.exe do not end within %1 bytes").arg(kTrackTextReadSize));
}

// A season text that must be a number: RuntimeError 13 otherwise.
double numberOf(const QString& text)
{
    const std::optional<double> value = harnix::textToNumber(text);
    if (!value)
        throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
    return *value;
}

// Rounded halves to even and within [low, high], else RuntimeError 6.
qint64 wholeNumberIn(const QString& text, double scale, double offset, qint64 low, qint64 high)
{
    // Scale and offset turn the season's unit into the stored one before rounding. A pit speed of
    // "50" with scale 324 and offset 392 gives 16592.
    const double value = numberOf(text) * scale + offset;
    const double rounded = std::nearbyint(value);
    // The test is negated so that a value that is not a number, for which both comparisons are
    // false, is refused too. It runs on the double, before any conversion to an integer that might
    // not hold it.
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    return harnix::roundHalfEven(value);
}

QByteArray byte(quint8 value)
{
    return QByteArray(1, static_cast<char>(value));
}

quint8 readByte(QIODevice& device, qint64 pos)
{
    return static_cast<quint8>(readRegion(device, pos, 1).at(0));
}

// The two bytes are taken as signed, so FF FF reads as -1 and not as 65535.
qint16 readInt16(QIODevice& device, qint64 pos)
{
    return static_cast<qint16>(readUInt16LE(readRegion(device, pos, 2), 0));
}

// Compares text, not numbers: " 1 " matches "1", but "01" and "1.0" do not. What a text that
// matches nothing means is up to the caller.
bool isSet(const QString& text, const char* value)
{
    return text.trimmed() == QLatin1String(value);
}

// New texts become bytes here: Windows-1252, and never a zero byte, which would end the text early
// and shift every slot after it.
QByteArray textBytes(const QString& text)
{
    QByteArray bytes = harnix::toWindows1252(text);
    bytes.replace('\0', '?');
    return bytes;
}

// Reads the circuit texts from the start of the block.
class TextBlockReader {
public:
    explicit TextBlockReader(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    // Takes 16 zero-ended texts and leaves the position just after the last zero, where the gap
    // begins. An empty text is a lone zero byte and still fills its slot.
    std::array<QByteArray, 16> texts()
    {
        std::array<QByteArray, 16> out;
        for (QByteArray& text : out) {
            const qsizetype end = m_bytes.indexOf('\0', m_pos);
            if (end < 0)
                damagedTextBlock();
            text = m_bytes.mid(m_pos, end - m_pos);
            m_pos = end + 1;
        }
        return out;
    }

    // Checks only that 16 bytes are there, not that they are zeros; finalGap and skipCopyGroup do
    // look at the values.
    void skipGap()
    {
        if (m_bytes.size() - m_pos < kGap)
            damagedTextBlock();
        m_pos += kGap;
    }

    // Country groups 2 to 5 are copies that are not kept. A group of 16 texts and 16 zero bytes is
    // passed as such; a group of another shape up to the next run of 17 zero bytes (its last zero
    // and the gap), as the game's own blocks were always read.
    void skipCopyGroup()
    {
        // Kept for the second attempt below, because the loop moves m_pos and sets it to 0 when no
        // further zero is found.
        const qsizetype start = m_pos;
        bool regular = true;
        for (int i = 0; i < kSlots && regular; ++i) {
            const qsizetype end = m_bytes.indexOf('\0', m_pos);
            regular = end >= 0;
            m_pos = end + 1;
        }
        // Counting texts has to come first. If the last country is empty, the zeros run to 18 (two
        // text ends and the gap), and the search for 17 would stop one byte early.
        if (regular && gapAt(m_pos)) {
            m_pos += kGap;
            return;
        }
        // The search starts again from the group's beginning. If the last text's zero is at 180,
        // the run covers 180 to 196 and reading goes on at 197.
        const qsizetype run = m_bytes.indexOf(QByteArray(kGap + 1, '\0'), start);
        if (run < 0)
            damagedTextBlock();
        m_pos = run + 1 + kGap;
    }

    // The final gap must really be zeros: the block's end bounds every later write.
    void finalGap()
    {
        if (!gapAt(m_pos))
            damagedTextBlock();
        m_pos += kGap;
    }

    qsizetype position() const { return m_pos; }

private:
    // Also answers false when fewer than 16 bytes remain, so callers need no length check before
    // it.
    bool gapAt(qsizetype pos) const
    {
        if (pos < 0 || m_bytes.size() - pos < kGap)
            return false;
        for (qsizetype i = pos; i < pos + kGap; ++i) {
            if (m_bytes.at(i) != '\0')
                return false;
        }
        return true;
    }

    // A reference, not a copy: the byte array must outlive the reader, as the local one in
    // readRawTexts does.
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

// Keeps the order, so list index 0 is slot 1.
QStringList decoded(const std::array<QByteArray, 16>& texts)
{
    QStringList out;
    out.reserve(kSlots);
    for (const QByteArray& text : texts)
        out << harnix::fromWindows1252(text);
    return out;
}

QString pointText(quint8 points)
{
    // Two digits per place: 101 stands for no points; any other figure of 100 or more cannot be
    // shown and reads as the most that can, 99.
    if (points == 101)
        return QStringLiteral("00");
    // Each place must give exactly two characters, because pointBytes finds place i at character 2
    // * i. A figure of three digits would shift the places after it.
    if (points >= 100)
        return QStringLiteral("99");
    return QStringLiteral("%1").arg(points, 2, 10, QLatin1Char('0'));
}

// The 26 bytes of a PointString, or std::nullopt when it does not hold 26 whole numbers 0..99.
std::optional<QByteArray> pointBytes(const QString& text)
{
    // Needs 52 characters; anything beyond them is ignored.
    if (text.size() < 2 * kPointCount)
        return std::nullopt;
    QByteArray out;
    for (qsizetype i = 0; i < kPointCount; ++i) {
        const std::optional<double> value = harnix::textToNumber(text.mid(2 * i, 2));
        // Turns away pairs such as "-1" and ".5", which may well be numbers but are not whole
        // points from 0 up.
        if (!value || *value < 0 || *value != std::floor(*value))
            return std::nullopt;
        out.append(static_cast<char>(static_cast<quint8>(*value)));
    }
    return out;
}

} // namespace

QString seasonKey(TrackItem item)
{
    switch (item) {
    case TrackItem::Laps:
        return QStringLiteral("Laps");
    case TrackItem::Length:
        return QStringLiteral("Length");
    case TrackItem::Ware:
        return QStringLiteral("Ware");
    }
    return {};
}

// Only the player's own figures go to [Player]. CWeight falls to [Misc], although Weight does not.
QString seasonSection(ExeSetting item)
{
    switch (item) {
    case ExeSetting::QPower:
    case ExeSetting::RPower:
    case ExeSetting::Grip:
    case ExeSetting::Weight:
    case ExeSetting::UseTeam:
        return QStringLiteral("Player");
    default:
        return QStringLiteral("Misc");
    }
}

QString seasonKey(ExeSetting item)
{
    switch (item) {
    case ExeSetting::Point:
        return QStringLiteral("Point");
    case ExeSetting::OneAsNull:
        return QStringLiteral("0as1");
    case ExeSetting::Year:
        return QStringLiteral("Year");
    case ExeSetting::SaveLap:
        return QStringLiteral("SaveLap");
    case ExeSetting::Aids:
        return QStringLiteral("Aids");
    case ExeSetting::QPower:
        return QStringLiteral("QPower");
    case ExeSetting::RPower:
        return QStringLiteral("RPower");
    case ExeSetting::Grip:
        return QStringLiteral("Grip");
    case ExeSetting::Weight:
        return QStringLiteral("Weight");
    case ExeSetting::CWeight:
        return QStringLiteral("CWeight");
    case ExeSetting::UseTeam:
        return QStringLiteral("UseTeam");
    case ExeSetting::CCFuel:
        return QStringLiteral("CCFuel");
    }
    return {};
}

ExeTables::ExeTables(QIODevice& gp2Exe, int exeVersion)
    : m_exe(gp2Exe)
    , m_version(exeVersion)
{
    // Laps gives 0 for an unknown edition, so this one lookup vouches for the other
    // edition-dependent offsets as well. Without it, they would be 0 and point at the start of the
    // file.
    if (GP2Info::Laps(exeVersion) == 0)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
}

// The calls must follow the block's layout: names, five country groups, adjectives, each with its
// gap. texts() stops before a gap and needs skipGap after it, whereas skipCopyGroup passes its
// own.
ExeTables::RawTexts ExeTables::readRawTexts()
{
    const qint64 start = GP2Info::Text(m_version);
    // Checks the start alone, with no length, since the size of the block is not known yet. The
    // subtraction below counts on the start lying within the device.
    requireRegion(m_exe, start, 0);
    // The block is looked for in the first 3000 bytes; a file that ends sooner is read to its end.
    const QByteArray bytes = readRegion(m_exe, start, std::min(kTrackTextReadSize, m_exe.size() - start));
    TextBlockReader reader(bytes);
    RawTexts raw;
    raw.names = reader.texts();
    reader.skipGap();
    raw.countries = reader.texts();
    reader.skipGap();
    // Begins at 1 because the first country group has just been read and kept.
    for (int group = 1; group < kCountryGroups; ++group)
        reader.skipCopyGroup();
    raw.adjectives = reader.texts();
    reader.finalGap();
    raw.blockLength = reader.position();
    return raw;
}

TrackTexts ExeTables::ReadTrackTexts()
{
    // The raw bytes are kept beside the decoded texts, so that a slot left alone is later written
    // back without passing through a conversion. Each call reads the file afresh and replaces
    // them.
    m_texts = readRawTexts();
    TrackTexts texts;
    texts.names = decoded(m_texts->names);
    texts.countries = decoded(m_texts->countries);
    texts.adjectives = decoded(m_texts->adjectives);
    texts.blockLength = m_texts->blockLength;
    return texts;
}

void ExeTables::WriteTrackTexts(const TrackTextEntries& entries)
{
    if (!m_texts)
        m_texts = readRawTexts();
    // Refers into m_texts, so m_texts may be replaced only after the last use of old, at the end.
    const RawTexts& old = *m_texts;

    RawTexts next;
    QStringList grown;
    for (int i = 0; i < kSlots; ++i) {
        const TrackTextEntry& entry = entries[static_cast<size_t>(i)];
        const auto slot = static_cast<size_t>(i);
        // A text that is given but empty is written as empty; only std::nullopt keeps the old one.
        next.names[slot] = entry.name ? textBytes(entry.name->trimmed()) : old.names[slot];
        next.countries[slot] = entry.country ? textBytes(entry.country->trimmed()) : old.countries[slot];
        // Exactly one space follows the trimmed text, whatever the caller passed, so an empty
        // adjective becomes a single space.
        next.adjectives[slot]
            = entry.adjective ? textBytes(entry.adjective->trimmed() + QLatin1Char(' ')) : old.adjectives[slot];
        // Collects what the error message names if the block turns out too long. Sizes are
        // compared in encoded bytes, and growth alone does not stop the write, since a shorter
        // text elsewhere may make up for it.
        const auto note = [&grown, i](const QByteArray& now, const QByteArray& before, const char* what) {
            if (now.size() > before.size())
                grown << QStringLiteral("slot %1 %2").arg(i + 1).arg(QLatin1String(what));
        };
        note(next.names[slot], old.names[slot], "name");
        note(next.countries[slot], old.countries[slot], "country");
        note(next.adjectives[slot], old.adjectives[slot], "adjective");
    }

    const QByteArray gap(kGap, '\0');
    QByteArray block;
    const auto appendTexts = [&block](const std::array<QByteArray, 16>& texts) {
        for (const QByteArray& text : texts) {
            block += text;
            // Added as a char: as a string literal, "\0" would count as empty and add nothing.
            block += '\0';
        }
    };
    appendTexts(next.names);
    block += gap;
    // A country costs its length five times over: 3 more bytes in one slot lengthen the block by
    // 15, where a name or adjective would add 3.
    for (int group = 0; group < kCountryGroups; ++group) {
        appendTexts(next.countries);
        block += gap;
    }
    appendTexts(next.adjectives);
    block += gap;

    // The bytes after the room belong to the game: a longer block would overwrite them.
    const qint64 room = std::max(old.blockLength, m_textRoom);
    // With 1900 bytes read and a given room of 2000, a block of 1950 passes and gets 50 zeros.
    // Without the given room it would be refused.
    if (block.size() > room) {
        QString text = QStringLiteral("The track texts do not fit into gp2.exe (%1 bytes, room for %2)")
                           .arg(block.size())
                           .arg(room);
        if (!grown.isEmpty())
            text += QStringLiteral(": ") + grown.join(QStringLiteral(", "));
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow, text);
    }
    requireRegion(m_exe, GP2Info::Text(m_version), room);
    // Records the room rather than the length of the texts, so that a later write through this
    // object may use all of it again.
    next.blockLength = room;
    // Filling the room also clears what is left of longer texts from before.
    block.append(QByteArray(room - block.size(), '\0'));
    writeRegion(m_exe, GP2Info::Text(m_version), block);
    // Comes after the write, so that if writing throws, m_texts still holds the earlier texts.
    m_texts = next;
}

QString ExeTables::ReadTrackItem(int slot, TrackItem item)
{
    requireSlot(slot);
    const int i = slot - 1;
    switch (item) {
    case TrackItem::Laps:
        return QString::number(readByte(m_exe, GP2Info::Laps(m_version) + i));
    case TrackItem::Length: {
        // For slot 3 this is 14 bytes past the table's start. A stored 16411 divided by the units
        // per metre is about 5000.1 and reads as "5000".
        const quint16 units = readUInt16LE(readRegion(m_exe, GP2Info::Length(m_version) + kLengthRecordSize * i, 2), 0);
        return QString::number(harnix::roundHalfEven(units / kLengthUnitsPerMetre));
    }
    case TrackItem::Ware:
        return QString::number(readUInt16LE(readRegion(m_exe, GP2Info::Ware() + 2 * i, 2), 0));
    }
    throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
}

void ExeTables::WriteTrackItem(int slot, TrackItem item, const QString& text)
{
    // Checked before the empty text, so a wrong slot is an error even when there is nothing to
    // write.
    requireSlot(slot);
    if (text.isEmpty())
        return;
    const int i = slot - 1;
    switch (item) {
    case TrackItem::Laps: {
        // Clamped before rounding, which keeps the result within a byte: "200" gives 126 and "1"
        // gives 3.
        const double laps = std::clamp(numberOf(text), 3.0, 126.0);
        writeRegion(m_exe, GP2Info::Laps(m_version) + i, byte(static_cast<quint8>(harnix::roundHalfEven(laps))));
        return;
    }
    case TrackItem::Length: {
        // 5000 metres come to about 16410.6 units and are stored as 16411. Rounding shifts a
        // length by half a unit at most, about 0.15 metres, so whole metres read back unchanged.
        const qint64 units = wholeNumberIn(text, kLengthUnitsPerMetre, 0, 0, 65535);
        writeRegion(m_exe, GP2Info::Length(m_version) + kLengthRecordSize * i, uint16LE(static_cast<quint16>(units)));
        return;
    }
    case TrackItem::Ware: {
        const qint64 wear = wholeNumberIn(text, 1, 0, 0, kMostTyreWear);
        writeRegion(m_exe, GP2Info::Ware() + 2 * i, uint16LE(static_cast<quint16>(wear)));
        return;
    }
    }
    throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
}

std::optional<QString> ExeTables::ReadSetting(ExeSetting item)
{
    switch (item) {
    case ExeSetting::Point: {
        const QByteArray bytes = readRegion(m_exe, GP2Info::Point(m_version), kPointCount);
        QString text;
        for (char b : bytes)
            text += pointText(static_cast<quint8>(b));
        return text;
    }
    case ExeSetting::OneAsNull:
        // Only 255 reads as on; any other byte gives "0", not std::nullopt.
        return QString::fromLatin1(readByte(m_exe, GP2Info::OneAsNull(m_version)) == kOneAsNullOn ? "1" : "0");
    case ExeSetting::Year:
        return harnix::fromWindows1252(readRegion(m_exe, GP2Info::Level(m_version), 4));
    case ExeSetting::SaveLap: {
        const QByteArray first = readRegion(m_exe, GP2Info::SaveLapTime(), 2);
        const QByteArray second = readRegion(m_exe, GP2Info::SaveLapTime2(), 2);
        // Both places must hold their "on" bytes. A mixed or unknown pair reads as "0".
        return QString::fromLatin1(first == kSaveLapOn1 && second == kSaveLapOn2 ? "1" : "0");
    }
    case ExeSetting::Aids: {
        const QByteArray levels = readRegion(m_exe, GP2Info::Help(), kAidLevels);
        QString text;
        // Gives 35 characters, seven per level with the lowest bit first. A byte of 5 reads as
        // "1010000", while one with its top bit set, such as 0x85, reads as seven zeros.
        for (char c : levels) {
            const auto b = static_cast<quint8>(c);
            for (int k = 0; k < kAidsPerLevel; ++k)
                text += (b & 0x80) == 0 && (b >> k & 1) != 0 ? QLatin1Char('1') : QLatin1Char('0');
        }
        return text;
    }
    case ExeSetting::QPower:
        return QString::number(readInt16(m_exe, GP2Info::PQPower()));
    case ExeSetting::RPower:
        return QString::number(readInt16(m_exe, GP2Info::PRPower()));
    case ExeSetting::Grip:
        return QString::number(readInt16(m_exe, GP2Info::PGrip()));
    case ExeSetting::Weight:
        return QString::number(readInt16(m_exe, GP2Info::PWeight()));
    case ExeSetting::CWeight:
        return QString::number(readInt16(m_exe, GP2Info::CWeight()));
    case ExeSetting::UseTeam: {
        const quint8 b = readByte(m_exe, GP2Info::UseTeam());
        if (b == kUseTeamNo)
            return QStringLiteral("0");
        if (b == kUseTeamYes)
            return QStringLiteral("1");
        return std::nullopt;
    }
    case ExeSetting::CCFuel: {
        const quint8 b = readByte(m_exe, GP2Info::CCFuel());
        if (b == kCCFuelShown)
            return QStringLiteral("1");
        if (b == kCCFuelHidden)
            return QStringLiteral("0");
        return std::nullopt;
    }
    }
    throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
}

void ExeTables::WriteSetting(ExeSetting item, const QString& text)
{
    // Shared by the five signed 16-bit settings. An empty text leaves the bytes, and "-5" is
    // stored as FB FF.
    const auto writeInt16 = [this, &text](qint64 pos) {
        if (text.isEmpty())
            return;
        const qint64 value
            = wholeNumberIn(text, 1, 0, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        writeRegion(m_exe, pos, uint16LE(static_cast<quint16>(static_cast<qint16>(value))));
    };

    switch (item) {
    case ExeSetting::Point: {
        // A text that does not parse is passed over without an error, and the old points stay.
        if (const std::optional<QByteArray> bytes = pointBytes(text))
            writeRegion(m_exe, GP2Info::Point(m_version), *bytes);
        return;
    }
    case ExeSetting::OneAsNull:
        // Only "0" switches it off; any other text, an empty one included, writes the "on" byte.
        writeRegion(m_exe, GP2Info::OneAsNull(m_version), byte(isSet(text, "0") ? kOneAsNullOff : kOneAsNullOn));
        return;
    case ExeSetting::Year: {
        // Brings the text to four characters for the four-byte field: "95" gets two spaces, a
        // longer text is cut, and an empty one becomes four spaces.
        const QString year = text.left(4).leftJustified(4, QLatin1Char(' '));
        writeRegion(m_exe, GP2Info::Level(m_version), harnix::toWindows1252(year));
        return;
    }
    case ExeSetting::SaveLap: {
        const bool on = isSet(text, "1");
        // Both places are checked before the first write, because a failure between the two would
        // leave the pair half switched.
        requireWritable(m_exe);
        requireRegion(m_exe, GP2Info::SaveLapTime(), 2);
        requireRegion(m_exe, GP2Info::SaveLapTime2(), 2);
        writeRegion(m_exe, GP2Info::SaveLapTime(), on ? kSaveLapOn1 : kSaveLapOff1);
        writeRegion(m_exe, GP2Info::SaveLapTime2(), on ? kSaveLapOn2 : kSaveLapOff2);
        return;
    }
    case ExeSetting::Aids: {
        // Starts with all aids off, so characters missing from a short text count as "0". Only
        // bits 0 to 6 are set, which keeps the top bit clear for ReadSetting.
        QByteArray levels(kAidLevels, '\0');
        for (qsizetype j = 0; j < kAidLevels; ++j) {
            quint8 b = 0;
            for (qsizetype k = 0; k < kAidsPerLevel; ++k) {
                const qsizetype at = kAidsPerLevel * j + k;
                if (at < text.size() && text.at(at) == QLatin1Char('1'))
                    b |= static_cast<quint8>(1u << k);
            }
            levels[j] = static_cast<char>(b);
        }
        writeRegion(m_exe, GP2Info::Help(), levels);
        return;
    }
    case ExeSetting::QPower:
        writeInt16(GP2Info::PQPower());
        return;
    case ExeSetting::RPower:
        writeInt16(GP2Info::PRPower());
        return;
    case ExeSetting::Grip:
        writeInt16(GP2Info::PGrip());
        return;
    case ExeSetting::Weight:
        writeInt16(GP2Info::PWeight());
        return;
    case ExeSetting::CWeight:
        writeInt16(GP2Info::CWeight());
        return;
    case ExeSetting::UseTeam:
        // Unlike CCFuel below, this writes a byte for any text: everything but "1" means no.
        writeRegion(m_exe, GP2Info::UseTeam(), byte(isSet(text, "1") ? kUseTeamYes : kUseTeamNo));
        return;
    case ExeSetting::CCFuel:
        // Any text other than "1" or "0" leaves the byte, so a value that ReadSetting could not
        // name survives.
        if (isSet(text, "1"))
            writeRegion(m_exe, GP2Info::CCFuel(), byte(kCCFuelShown));
        else if (isSet(text, "0"))
            writeRegion(m_exe, GP2Info::CCFuel(), byte(kCCFuelHidden));
        return;
    }
    throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
}

PitSpeedTexts ExeTables::readPitSpeed()
{
    PitSpeedTexts texts;
    const quint8 limiter = readByte(m_exe, GP2Info::NoPitSpeed());
    // The sense turns round here: noSpeed is "1" when the limiter is off.
    if (limiter == kLimiterOff)
        texts.noSpeed = QStringLiteral("1");
    else if (limiter == kLimiterOn)
        texts.noSpeed = QStringLiteral("0");
    // Read as unsigned and then made signed, so that a stored negative figure stays negative in
    // the division below.
    const auto raw = static_cast<qint32>(readUInt32LE(readRegion(m_exe, GP2Info::PitSpeed(), 4), 0));
    // Undoes the formula of the write: 16592 less 392, divided by 324, is 50. A figure between two
    // whole speeds gives the nearest.
    texts.speed = QString::number(harnix::roundHalfEven((static_cast<double>(raw) - kPitSpeedBase) / kPitSpeedScale));
    return texts;
}

void ExeTables::writePitSpeed(const QString& noSpeed, const QString& speed)
{
    // The speed is parsed before the file is touched, so a bad number throws while the limiter
    // byte is still as it was.
    std::optional<qint64> raw;
    if (!speed.isEmpty())
        raw = wholeNumberIn(speed, kPitSpeedScale, kPitSpeedBase, std::numeric_limits<qint32>::min(),
            std::numeric_limits<qint32>::max());
    requireWritable(m_exe);
    requireRegion(m_exe, GP2Info::NoPitSpeed(), 1);
    requireRegion(m_exe, GP2Info::PitSpeed(), 4);
    // Any noSpeed other than "1", an empty one included, turns the limiter on.
    writeRegion(m_exe, GP2Info::NoPitSpeed(), byte(isSet(noSpeed, "1") ? kLimiterOff : kLimiterOn));
    if (raw)
        writeRegion(m_exe, GP2Info::PitSpeed(), uint32LE(static_cast<quint32>(static_cast<qint32>(*raw))));
}

double longestTrackMetres()
{
    // Half a unit is added because lengths are rounded when stored. The result is 19967 metres,
    // stored as 65534; 19968 would round to 65538 and be refused by WriteTrackItem.
    return std::floor((std::numeric_limits<quint16>::max() + 0.5) / kLengthUnitsPerMetre);
}

} // namespace velmora::game
