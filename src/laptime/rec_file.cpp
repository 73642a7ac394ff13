/*
 * Moves the lap records of 16 slots, one qualifying and one race record each, between a season
 * file and a binary record file. Export takes the raw block from the game's state file, or zeros
 * without one, puts the header before it, lays the season's texts over it and writes the result
 * with a checksum. Import reads all the records first and then stores them in the season file.
 * Both directions pass through SeasonLapRecords, which is indexed from 0 while slots count from 1.
 */
#include "laptime/rec_file.h"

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

// Ties a record kind to the letter that begins its season keys, so one loop body serves both
// kinds: 'Q' with "Driver" reads "QDriver". writeSeasonLapRecords spells the same keys out in
// full, so a changed key must be changed in both places.
struct KindKeys {
    game::RecordKind kind;
    QChar prefix;
};
const KindKeys kKinds[]
    = { { game::RecordKind::Qual, QLatin1Char('Q') }, { game::RecordKind::Race, QLatin1Char('R') } };

game::LapRecordTexts& recordOf(SlotLapRecords& slot, game::RecordKind kind)
{
    return kind == game::RecordKind::Qual ? slot.qual : slot.race;
}

const game::LapRecordTexts& recordOf(const SlotLapRecords& slot, game::RecordKind kind)
{
    return kind == game::RecordKind::Qual ? slot.qual : slot.race;
}

QString key(QChar prefix, const char* name)
{
    return QString(prefix) + QLatin1String(name);
}

// Canonical paths resolve links and "..", so two spellings of one file match. A missing file has
// an empty canonical path; without the exists tests two missing files would count as the same.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

QByteArray recFileHeader()
{
    // The array starts as zeros, so the bytes after the five set below stay 0.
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
        const QString section = season::slotSection(slot);
        for (const KindKeys& k : kKinds) {
            game::LapRecordTexts& r = recordOf(records[static_cast<std::size_t>(slot - 1)], k.kind);
            r.driver = season::GetIniValue(section, key(k.prefix, "Driver"), seasonFile);
            r.team = season::GetIniValue(section, key(k.prefix, "Team"), seasonFile);
            r.time = season::GetIniValue(section, key(k.prefix, "Time"), seasonFile);
            r.date = season::GetIniValue(section, key(k.prefix, "Date"), seasonFile);
        }
    }
    return records;
}

void writeSeasonLapRecords(const SeasonLapRecords& records, const QString& seasonFile)
{
    // All 128 values, eight for each of 16 slots, are gathered for a single save call. Empty texts
    // are handed over as well.
    QList<season::IniValue> values;
    for (int slot = 1; slot <= 16; ++slot) {
        const QString section = season::slotSection(slot);
        const SlotLapRecords& s = records[static_cast<std::size_t>(slot - 1)];
        values << season::IniValue { section, QStringLiteral("QDate"), s.qual.date }
               << season::IniValue { section, QStringLiteral("RDate"), s.race.date }
               << season::IniValue { section, QStringLiteral("QDriver"), s.qual.driver }
               << season::IniValue { section, QStringLiteral("RDriver"), s.race.driver }
               << season::IniValue { section, QStringLiteral("QTeam"), s.qual.team }
               << season::IniValue { section, QStringLiteral("RTeam"), s.race.team }
               << season::IniValue { section, QStringLiteral("QTime"), s.qual.time }
               << season::IniValue { section, QStringLiteral("RTime"), s.race.time };
    }
    saveIniValuesOrThrow(values, seasonFile);
}

// Tells two outcomes apart: nullopt when there is no state file or it is too short, which export
// can work without, and an exception when a file that should hold the block cannot be read.
std::optional<QByteArray> readStateFileRecordBlock(const QString& stateFile)
{
    if (stateFile.isEmpty() || !QFileInfo(stateFile).isFile())
        return std::nullopt;
    QFile file(stateFile);
    harnix::openExistingFile(file, QIODevice::ReadOnly);
    if (file.size() < kStateFileRecBlockEnd)
        return std::nullopt;
    if (!file.seek(game::kStateFileLapRecordBase))
        throw harnix::fileError(file);
    const QByteArray block = file.read(kRecBlockSize);
    // The size was tested above, so a short read here is a failure and not a short file.
    if (block.size() != kRecBlockSize)
        throw harnix::fileError(file);
    return block;
}

QByteArray recFileImage(const QByteArray& block, const SeasonLapRecords& records)
{
    // A block of another size would make an image of the wrong length, so it is refused before
    // anything is built.
    if (block.size() != kRecBlockSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
    QByteArray image = recFileHeader() + block;
    // The buffer works on image itself, not on a copy, so each record overwrites its bytes in
    // place. ReadWrite does not truncate, which keeps the header and the rest of the block.
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadWrite);
    for (int slot = 1; slot <= 16; ++slot) {
        for (const KindKeys& k : kKinds) {
            // WriteLapRecord skips the empty texts itself, leaving the block's bytes.
            WriteLapRecord(buffer, game::kLapRecordFileBase, slot, k.kind,
                recordOf(records[static_cast<std::size_t>(slot - 1)], k.kind));
        }
    }
    return image;
}

SeasonLapRecords readRecFile(QIODevice& file)
{
    // The last record decides whether the file holds them all, so a short file gives nothing.
    game::requireRegion(
        file, lapRecordOffset(game::kLapRecordFileBase, 16, game::RecordKind::Race), game::kLapRecordSize);
    // Filled only after the region check, and returned only once every slot has been read.
    SeasonLapRecords records;
    for (int slot = 1; slot <= 16; ++slot) {
        for (const KindKeys& k : kKinds)
            recordOf(records[static_cast<std::size_t>(slot - 1)], k.kind)
                = ReadLapRecord(file, game::kLapRecordFileBase, slot, k.kind);
    }
    return records;
}

RecExportResult exportRecFile(
    const QString& seasonFile, const QString& gp2Dir, const QString& recPath, harnix::Messages& /*messages*/)
{
    const QString stateFile = game::resolveGamePath(gp2Dir, QStringLiteral("f1gstate.sav"));
    // Writing a lap record image over the game's own state file would wreck it.
    if (sameFile(recPath, stateFile))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("A lap record file cannot be written over the game state file"));

    const std::optional<QByteArray> block = readStateFileRecordBlock(stateFile);
    QByteArray content
        = recFileImage(block.value_or(QByteArray(kRecBlockSize, '\0')), readSeasonLapRecords(seasonFile));

    // An existing file may be longer than the new image, and its tail is kept. With an image of
    // 2000 bytes and an old file of 3000, the old bytes from 2000 on are appended; the part before
    // them is replaced.
    if (QFileInfo(recPath).isFile()) {
        const QByteArray old = harnix::readWholeFile(recPath);
        if (old.size() > content.size())
            content += old.mid(content.size());
    }
    // A rename needs rights on the folder, not on the file it replaces, so a read-only target
    // would not stop it. The flag is therefore tested here.
    if (QFileInfo(recPath).exists() && harnix::isReadOnlyFile(recPath))
        throw fileError(harnix::ErrorCode::PermissionDenied, recPath);
    // The records and their checksum reach the file in one rename: a failure of either leaves it
    // as it was, never new records under an old checksum.
    game::writeWithChecksum(recPath, content);
    // False tells the caller that the block was filled with zeros, the case
    // recExportWithoutStateFileText describes.
    return { block.has_value() };
}

void importRecFile(const QString& recPath, const QString& seasonFile)
{
    QFile file(recPath);
    harnix::openExistingFile(file, QIODevice::ReadOnly);
    // Everything is read before the season file is touched, so a record file that fails to read
    // leaves the season as it was.
    const SeasonLapRecords records = readRecFile(file);
    file.close();
    writeSeasonLapRecords(records, seasonFile);
}

// One text covers both a missing and a short state file, because readStateFileRecordBlock answers
// nullopt for either.
QString recExportWithoutStateFileText()
{
    return QStringLiteral("The game state file f1gstate.sav was not found in the Gp2 directory, or it is too short, "
                          "so the lap record file holds only the season's lap records; the rest of its "
                          "game data is empty.");
}

} // namespace velmora::laptime
