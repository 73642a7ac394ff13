/*
 * Translates between fixed byte positions in an open device and the texts shown for them. Reading
 * and writing a lap record both find it through lapRecordOffset and use the same field offsets, so
 * the two stay in step. Writers turn their texts into bytes before they touch the device, so a
 * text that cannot be converted changes nothing.
 */
#include "game/game_state_file.h"

#include "game/device_region.h"
#include "game/lap_time_text.h"
#include "harnix/number_text.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora::game {

namespace {

// Positions within one record: the driver takes bytes 0-22, the team 24-35, the time four bytes
// from 38 and the date the last two, 42-43.
constexpr qsizetype kDriverOffset = 0;
constexpr qsizetype kDriverWidth = 23;
constexpr qsizetype kTeamOffset = 24;
constexpr qsizetype kTeamWidth = 12;
constexpr qsizetype kTimeOffset = 38;
constexpr qsizetype kDateOffset = 42;

// A zero-padded text field: when its last byte is zero the text ends at the first zero,
// otherwise the field is full and every byte belongs to it.
QString fieldText(const QByteArray& record, qsizetype offset, qsizetype width)
{
    QByteArray field = record.mid(offset, width);
    if (field.endsWith('\0'))
        field.truncate(field.indexOf('\0'));
    return harnix::fromWindows1252(field);
}

QByteArray paddedField(const QString& text, qsizetype width)
{
    // Windows-1252 has one byte per character, so cutting to the width first keeps the padding
    // count from going negative. A text of full width gets no zero, which fieldText reads back as
    // a full field.
    QByteArray bytes = harnix::toWindows1252(QStringView(text).left(width));
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

} // namespace

qint64 lapRecordOffset(qint64 base, int slot, RecordKind kind)
{
    if (slot < 1 || slot > 16)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
    if (base < 0)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
    // Slots count from 1 and the race record follows the qualifying one: base 32, slot 3, Race
    // gives 32 + 88 * 2 + 44 = 252.
    return base + kLapRecordPairSize * (slot - 1) + (kind == RecordKind::Race ? kLapRecordSize : 0);
}

QString ReadQuickRace(QIODevice& stateFile)
{
    const QByteArray b = readRegion(stateFile, kQuickRaceOffset, 1);
    return QString::number(static_cast<quint8>(b.at(0)));
}

void WriteQuickRace(QIODevice& stateFile, const QString& text)
{
    if (text.isEmpty())
        return;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
    // Clamping before the cast keeps the value within a byte: 250 becomes 100, 0.2 becomes 1, and
    // 2.5 rounds to 2.
    const auto percent = static_cast<quint8>(harnix::roundHalfEven(std::clamp(value, 1.0, 100.0)));
    writeRegion(stateFile, kQuickRaceOffset, QByteArray(1, static_cast<char>(percent)));
}

LapRecordTexts ReadLapRecord(QIODevice& file, qint64 base, int slot, RecordKind kind)
{
    const QByteArray record = readRegion(file, lapRecordOffset(base, slot, kind), kLapRecordSize);
    LapRecordTexts texts;
    texts.driver = fieldText(record, kDriverOffset, kDriverWidth);
    texts.team = fieldText(record, kTeamOffset, kTeamWidth);
    texts.time = lapTimeText(readUInt32LE(record, kTimeOffset));
    texts.date = dateText(readUInt16LE(record, kDateOffset));
    return texts;
}

void WriteLapRecord(QIODevice& file, qint64 base, int slot, RecordKind kind, const LapRecordTexts& texts)
{
    const qint64 start = lapRecordOffset(base, slot, kind);

    // Encode everything first so that a bad text leaves the record whole.
    std::optional<QByteArray> driver;
    std::optional<QByteArray> team;
    std::optional<QByteArray> time;
    std::optional<QByteArray> date;
    if (!texts.driver.isEmpty())
        driver = paddedField(texts.driver, kDriverWidth);
    if (!texts.team.isEmpty())
        team = paddedField(texts.team, kTeamWidth);
    if (!texts.time.isEmpty()) {
        // Without a value from lapTimeMs, the time stays unset and the stored one is kept.
        if (const std::optional<quint32> ms = lapTimeMs(texts.time))
            time = uint32LE(*ms);
    }
    if (!texts.date.isEmpty())
        date = uint16LE(dateDays(texts.date));

    // The fields go out in separate writes, so both checks must come before the first of them.
    requireWritable(file);
    requireRegion(file, start, kLapRecordSize);
    if (driver)
        writeRegion(file, start + kDriverOffset, *driver);
    if (team)
        writeRegion(file, start + kTeamOffset, *team);
    if (time)
        writeRegion(file, start + kTimeOffset, *time);
    if (date)
        writeRegion(file, start + kDateOffset, *date);
}

} // namespace velmora::game
