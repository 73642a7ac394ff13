#include "workflow/random_season.h"

#include "harnix/runtime_error.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"
#include "season/season_value.h"
#include "track/track_info.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <memory>

namespace velmora::workflow {

RandomPick seededPick(quint32 seed)
{
    // Shared so that copies of the pick draw from one sequence.
    auto generator = std::make_shared<QRandomGenerator>(seed);
    return [generator](int bound) { return static_cast<int>(generator->bounded(bound)); };
}

RandomPick clockSeededPick()
{
    // The cast keeps the low 32 bits of the millisecond count, the part that changes from one run
    // to the next.
    return seededPick(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
}

QStringList drawSeasonTracks(QStringList files, const RandomPick& pick)
{
    if (files.size() < kRandomSeasonMinTracks)
        return {};
    // Refused before anything is drawn, so the outcome does not depend on the draw.
    for (const QString& file : files)
        season::requireSeasonValue(file, file);
    while (files.size() > kRandomSeasonMinTracks)
        files.removeAt(pick(static_cast<int>(files.size())));
    QStringList slots;
    while (!files.isEmpty())
        slots << files.takeAt(pick(static_cast<int>(files.size())));
    return slots;
}

QList<season::IniValue> randomSlotValues(
    const QStringList& slotFiles, const QString& programDir, const AdjectiveOf& adjectiveOf)
{
    QList<season::IniValue> values;
    for (int slot = 1; slot <= 16 && slot <= slotFiles.size(); ++slot) {
        const QString& path = slotFiles.at(slot - 1);
        track::TrackInfo info;
        try {
            if (!ReadTrackInfo(path, info, programDir))
                continue;
        } catch (const harnix::RuntimeError&) {
            // A file gone since the listing, or a broken block, is no track for the season.
            continue;
        }
        const QString section = season::slotSection(slot);
        const auto put = [&](const char* key, const QString& value) {
            season::requireSeasonValue(value, QLatin1String(key) + QStringLiteral(" of ") + path);
            values << season::IniValue { section, QLatin1String(key), value };
        };
        put("Adjective", adjectiveOf ? adjectiveOf(info.Country) : QString());
        put("Country", info.Country);
        put("Laps", info.Laps);
        put("Length", info.LengthMeters);
        put("Name", info.Name);
        put("TPath", path);
        put("Ware", info.Tyre);
        put("QTime", info.LapRecordQualify);
        put("RTime", info.LapRecord);
    }
    return values;
}

void writeRandomSlots(
    const QStringList& slotFiles, const QString& season, const QString& programDir, const AdjectiveOf& adjectiveOf)
{
    // The whole season in one write.
    saveIniValuesOrThrow(randomSlotValues(slotFiles, programDir, adjectiveOf), season);
}

bool randomSeason(const QStringList& trackFiles, season::SeasonDocument& document, const RandomPick& pick,
    const AdjectiveOf& adjectiveOf)
{
    const QStringList slots = drawSeasonTracks(trackFiles, pick);
    if (slots.isEmpty())
        return false;
    // Read before the season on screen is replaced, so a track refused here leaves it as it was.
    const QList<season::IniValue> values = randomSlotValues(slots, document.programDir(), adjectiveOf);
    document.NewWorkingCopy();
    saveIniValuesOrThrow(values, document.workingCopy());
    return true;
}

} // namespace velmora::workflow
