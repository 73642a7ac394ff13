#include "laptime/rec_file.h"
#include "namespaces.h"

#include "game/device_region.h"
#include "game/game_paths.h"
#include "game/write_checksum.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "season/profile.h"
#include "season/season_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace velmora::laptime {

namespace {

struct KindKeys {
    RecordKind kind;
    QChar prefix;
};
const KindKeys kKinds[] = { { RecordKind::Qual, QLatin1Char('Q') }, { RecordKind::Race, QLatin1Char('R') } };

LapRecordTexts& recordOf(SlotLapRecords& slot, RecordKind kind)
{
    return kind == RecordKind::Qual ? slot.qual : slot.race;
}

const LapRecordTexts& recordOf(const SlotLapRecords& slot, RecordKind kind)
{
    return kind == RecordKind::Qual ? slot.qual : slot.race;
}

QString key(QChar prefix, const char* name)
{
    return QString(prefix) + QLatin1String(name);
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

QByteArray recFileHeader()
{
    QByteArray header(kRecHeaderSize, '\0');
    const unsigned char start[] = { 190, 161, 61, 133, 1 };
    for (qsizetype i = 0; i < qsizetype(sizeof start); ++i)
        header[i] = static_cast<char>(start[i]);
    return header;
}

SeasonLapRecords readSeasonLapRecords(const QString& seasonFile)
{
    SeasonLapRecords records;
    for (int slot = 1; slot <= 16; ++slot) {
        const QString section = slotSection(slot);
        for (const KindKeys& k : kKinds) {
            LapRecordTexts& r = recordOf(records[static_cast<std::size_t>(slot - 1)], k.kind);
            r.driver = GetIniValue(section, key(k.prefix, "Driver"), seasonFile);
            r.team = GetIniValue(section, key(k.prefix, "Team"), seasonFile);
            r.time = GetIniValue(section, key(k.prefix, "Time"), seasonFile);
            r.date = GetIniValue(section, key(k.prefix, "Date"), seasonFile);
        }
    }
    return records;
}

void writeSeasonLapRecords(const SeasonLapRecords& records, const QString& seasonFile)
{
    QList<IniValue> values;
    for (int slot = 1; slot <= 16; ++slot) {
        const QString section = slotSection(slot);
        const SlotLapRecords& s = records[static_cast<std::size_t>(slot - 1)];
        values << IniValue { section, QStringLiteral("QDate"), s.qual.date }
               << IniValue { section, QStringLiteral("RDate"), s.race.date }
               << IniValue { section, QStringLiteral("QDriver"), s.qual.driver }
               << IniValue { section, QStringLiteral("RDriver"), s.race.driver }
               << IniValue { section, QStringLiteral("QTeam"), s.qual.team }
               << IniValue { section, QStringLiteral("RTeam"), s.race.team }
               << IniValue { section, QStringLiteral("QTime"), s.qual.time }
               << IniValue { section, QStringLiteral("RTime"), s.race.time };
    }
    saveIniValuesOrThrow(values, seasonFile);
}

std::optional<QByteArray> readStateFileRecordBlock(const QString& stateFile)
{
    if (stateFile.isEmpty() || !QFileInfo(stateFile).isFile())
        return std::nullopt;
    QFile file(stateFile);
    openExistingFile(file, QIODevice::ReadOnly);
    if (file.size() < kStateFileRecBlockEnd)
        return std::nullopt;
    if (!file.seek(kStateFileLapRecordBase))
        throw fileError(file);
    const QByteArray block = file.read(kRecBlockSize);
    if (block.size() != kRecBlockSize)
        throw fileError(file);
    return block;
}

QByteArray recFileImage(const QByteArray& block, const SeasonLapRecords& records)
{
    if (block.size() != kRecBlockSize)
        throw RuntimeError(ErrorCode::InvalidArgument);
    QByteArray image = recFileHeader() + block;
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadWrite);
    for (int slot = 1; slot <= 16; ++slot) {
        for (const KindKeys& k : kKinds) {
            // WriteLapRecord skips the empty texts itself, leaving the block's bytes.
            WriteLapRecord(buffer, kLapRecordFileBase, slot, k.kind,
                recordOf(records[static_cast<std::size_t>(slot - 1)], k.kind));
        }
    }
    return image;
}

SeasonLapRecords readRecFile(QIODevice& file)
{
    // The last record decides whether the file holds them all, so a short file gives nothing.
    requireRegion(file, lapRecordOffset(kLapRecordFileBase, 16, RecordKind::Race), kLapRecordSize);
    SeasonLapRecords records;
    for (int slot = 1; slot <= 16; ++slot) {
        for (const KindKeys& k : kKinds)
            recordOf(records[static_cast<std::size_t>(slot - 1)], k.kind)
                = ReadLapRecord(file, kLapRecordFileBase, slot, k.kind);
    }
    return records;
}

RecExportResult exportRecFile(
    const QString& seasonFile, const QString& gp2Dir, const QString& recPath, Messages& /*messages*/)
{
    const QString stateFile = resolveGamePath(gp2Dir, QStringLiteral("f1gstate.sav"));
    // Writing a lap record image over the game's own state file would wreck it.
    if (sameFile(recPath, stateFile))
        throw RuntimeError(
            ErrorCode::PathFileAccess, QStringLiteral("A lap record file cannot be written over the game state file"));

    const std::optional<QByteArray> block = readStateFileRecordBlock(stateFile);
    QByteArray content
        = recFileImage(block.value_or(QByteArray(kRecBlockSize, '\0')), readSeasonLapRecords(seasonFile));

    if (QFileInfo(recPath).isFile()) {
        const QByteArray old = readWholeFile(recPath);
        if (old.size() > content.size())
            content += old.mid(content.size());
    }
    if (QFileInfo(recPath).exists() && isReadOnlyFile(recPath))
        throw fileError(ErrorCode::PermissionDenied, recPath);
    // The records and their checksum reach the file in one rename: a failure of either leaves it
    // as it was, never new records under an old checksum.
    writeWithChecksum(recPath, content);
    return { block.has_value() };
}

void importRecFile(const QString& recPath, const QString& seasonFile)
{
    QFile file(recPath);
    openExistingFile(file, QIODevice::ReadOnly);
    const SeasonLapRecords records = readRecFile(file);
    file.close();
    writeSeasonLapRecords(records, seasonFile);
}

QString recExportWithoutStateFileText()
{
    return QStringLiteral("The game state file f1gstate.sav was not found in the Gp2 directory, or it is too short, "
                          "so the lap record file holds only the season's lap records; the rest of its "
                          "game data is empty.");
}

} // namespace velmora::laptime
