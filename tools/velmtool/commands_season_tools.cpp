#include "velmtool/command.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/program_dir.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"
#include "season/adjective_list.h"
#include "season/foreign_season.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "track/file_listing.h"
#include "workflow/random_season.h"

#include <QFileInfo>

namespace velmora::tool {

namespace {

int seasonConvert(CommandContext& c)
{
    c.expectArguments(2, "FOREIGN OUT.vls expected");
    const QString source = c.args.at(0);
    requireFile(source);
    // Told apart by length only; anything else is refused before the target is touched.
    const season::ForeignSeason season = season::readForeignSeason(harnix::readWholeFile(source));
    season::requireForeignSeasonValues(season, source);
    // A new season in place of any file of that name, in one write: a failure leaves that file whole.
    harnix::writeFileAtomically(c.args.at(1), season::foreignSeasonProfile(season));
    return 0;
}

// Parsed as 64 bits and then checked against the 32-bit range, so 4294967296 is refused instead of
// wrapping to 0 in the cast.
quint32 seedOf(const QString& text)
{
    bool ok = false;
    const qulonglong seed = text.toULongLong(&ok);
    if (!ok || seed > 0xFFFFFFFFull)
        throw UsageError("--seed takes a whole number from 0 to 4294967295");
    return static_cast<quint32>(seed);
}

int seasonRandom(CommandContext& c)
{
    const QString seedText = c.takeOption(QStringLiteral("--seed"));
    c.expectArguments(2, "DIR OUT.vls expected");
    const workflow::RandomPick pick
        = seedText.isEmpty() ? workflow::clockSeededPick() : workflow::seededPick(seedOf(seedText));

    // Full paths in the season: a relative folder would break once the season is used elsewhere.
    const QString dir = absolutePath(c.args.at(0));
    if (!QFileInfo(dir).isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathNotFound, c.args.at(0) + QStringLiteral(": Path not found"));
    QStringList files;
    for (const track::FileListEntry& entry : track::ListFiles(dir, track::ListingMode::TracksOnly).files)
        files << entry.key;
    const QStringList slots = workflow::drawSeasonTracks(files, pick);
    if (slots.isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
            c.args.at(0) + QStringLiteral(": a random season needs at least 16 tracks, the folder holds ")
                + QString::number(files.size()));

    const QString programDir = harnix::programDirectory();
    const QString templatePath = programDir + QStringLiteral("/Mall.lda");
    const QString adjectivIni = season::adjectivIniPath();
    const QList<season::IniValue> values = workflow::randomSlotValues(slots, programDir,
        [&adjectivIni](const QString& country) { return season::adjectiveForCountry(country, adjectivIni); });
    // A new season: the template and the drawn slots, put in place of any file of that name in one
    // write, so a failure leaves that file whole and never a half-written season.
    const QByteArray season = profileWriteAll(
        QFileInfo(templatePath).isFile() ? harnix::readWholeFile(templatePath) : QByteArray("[Track 1]\r\n"), values);
    harnix::writeFileAtomically(c.args.at(1), season);
    // What went where; a slot whose file is no track stays empty.
    for (int slot = 1; slot <= 16; ++slot)
        c.out << slot << '\t'
              << harnix::fromWindows1252(season::profileLookup(
                     season, harnix::toWindows1252(season::slotSection(slot)), QByteArrayLiteral("TPath")))
              << '\n';
    return 0;
}

} // namespace

void addSeasonToolCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("season"), QStringLiteral("convert") }, QStringLiteral("FOREIGN OUT.vls"),
        QStringLiteral("convert a season file of 14336, 14288 or 9826 bytes into a season"), seasonConvert });
    commands.push_back(
        { { QStringLiteral("season"), QStringLiteral("random") }, QStringLiteral("DIR OUT.vls [--seed N]"),
            QStringLiteral("a season of 16 tracks drawn at random from the tracks of DIR"), seasonRandom });
}

} // namespace velmora::tool
