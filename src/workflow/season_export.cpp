#include "workflow/season_export.h"

#include "game/dos_drive.h"
#include "game/dos_runner.h"
#include "game/dos_settings.h"
#include "game/dos_work_folder.h"
#include "game/exe_tables.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "game/gp2edit_codes.h"
#include "game/installation_lock.h"
#include "game/lap_time_text.h"
#include "game/restore_game_files.h"
#include "game/restore_point_store.h"
#include "game/staged_file.h"
#include "game/write_checksum.h"
#include "game/write_preflight.h"
#include "harnix/atomic_file.h"
#include "harnix/collected_messages.h"
#include "harnix/file_access.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "harnix/program_dir.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "setup/setup_to_game_state.h"
#include "workflow/export_limits.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace velmora::workflow {

namespace {

const QString kBatchName = QStringLiteral("Export.bat");

int index(ExportData data)
{
    return static_cast<int>(data);
}

constexpr std::array<const char*, kExportDataCount> kDataNames { "track", "names", "laps", "length", "wear", "pictures",
    "points", "times", "settings", "qsetup", "rsetup", "gp2edit" };

// A track file to copy into a game slot, read before anything is written: a slot file that is
// both the source of one slot and the target of another goes where it was meant to go.
struct TrackCopy {
    QString target;
    QByteArray bytes;
    QFileDevice::Permissions sourcePermissions;
};

// Characters a command interpreter reads as separators, redirections or variables.
bool batchSafe(const QString& text)
{
    static const QString unsafe = QStringLiteral("&|<>^%\"");
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || unsafe.contains(c))
            return false;
    }
    // Export.bat is Windows-1252: a character it cannot hold would turn into '?', a wildcard.
    return harnix::fromWindows1252(harnix::toWindows1252(text)) == text;
}

[[noreturn]] void refuseBatchText(const QString& what, const QString& text)
{
    throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
        what + QStringLiteral(" \"") + text
            + QStringLiteral("\" cannot go into Export.bat: it holds one of & | < > ^ % \" or a line break, "
                             "or a character Export.bat cannot hold. Nothing was exported."));
}

// One word of an Export.bat line: a text, or a user's file, named by its DOS path when DOS opens
// exactly that file by it, else copied into a work folder and named by the copy's DOS path.
struct BatchWord {
    QString text; // the DOS text; for a copied file filled in when the copy is made
    QString file; // the user's file, "" for a plain text
    bool copied = false;
};

BatchWord word(const QString& text)
{
    return { text, {}, false };
}

struct BatchLine {
    std::vector<BatchWord> words; // the program first
    QString subject; // what the line is for, in words
    QString program; // host path of the program it runs
};

bool sameFile(const QString& a, const QString& b)
{
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    // Compared as files, not as spellings: on a case-insensitive volume the names may differ in
    // case, and on a case-sensitive one two such names can be two different tracks.
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
        std::filesystem::path(QFile::encodeName(b).toStdString()), error);
    return !error && same;
}

// Clears read-only (the owner's write bit). A file that is not there is left alone; one whose
// bit cannot be changed is reported by the open that follows.
void makeWritable(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

// The new slot file replaces the old one in one rename (through a link, when the game's file is
// one), so that a failed write leaves the game's file whole.
void replaceFile(const QString& target, const TrackCopy& copy)
{
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw fileError(harnix::ErrorCode::PathNotFound, info.absolutePath());
    const bool existed = info.exists();
    harnix::writeFileAtomically(target, copy.bytes);
    // A new slot file takes the track's permissions, kept writable for the next export.
    if (!existed)
        QFile::setPermissions(target, copy.sourcePermissions | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

void writeBatchFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += harnix::toWindows1252(line) + "\r\n";
    harnix::writeFileAtomically(path, bytes);
}

QString exeLeftUnchangedText()
{
    return QStringLiteral("Your gp2.exe was left unchanged: names, lap data, track lengths, tyre wear, points and "
                          "Gp2 settings were not exported. The tracks and f1gstate.sav are exported as chosen.");
}

QString missingFileText(const QString& what, const QString& path)
{
    return what + QLatin1Char(' ') + path + QStringLiteral(" was not found; it is left out of Export.bat.");
}

// A slot's number the export writes, and the box that writes it.
struct SlotNumber {
    ExportData data;
    NumberLimits limits;
};

const SlotNumber kSlotNumbers[] = {
    { ExportData::Laps, { nullptr, "Laps", "the lap count", "", 3, 126 } },
    { ExportData::Wear, { nullptr, "Ware", "the tyre wear", "", 0, game::kMostTyreWear } },
    { ExportData::Length, { nullptr, "Length", "the track length", " m", 0, game::longestTrackMetres() } },
};

// A lap record time past what its 32 bits of milliseconds hold.
bool timeOutOfRange(const QString& text)
{
    try {
        game::lapTimeMs(text);
    } catch (const harnix::RuntimeError& error) {
        return error.number() == static_cast<int>(harnix::ErrorCode::Overflow);
    }
    return false;
}

// A record date outside the days from 1978-01-01 that the game's 16-bit day count holds: the
// codec would store an earlier one as the first day.
bool dateOutOfRange(const QString& text)
{
    try {
        if (game::dateDays(text) != 0)
            return false;
    } catch (const harnix::RuntimeError& error) {
        return error.number() == static_cast<int>(harnix::ErrorCode::Overflow);
    }
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
    return date.isValid() && date < QDate(1978, 1, 1);
}

// Reads the season and stages every change; nothing here writes a file.
class ExportPlan {
public:
    ExportPlan(const QString& seasonFile, const ExportOptions& options, game::GameInstall& game,
        const QString& programDir, harnix::Messages& messages, harnix::FileTools& files)
        : m_season(seasonFile)
        , m_options(options)
        , m_game(game)
        , m_programDir(programDir)
        , m_notes(messages)
        , m_files(files)
        , m_store(game.gp2Dir, options.restoreLimits)
        , m_drive(options.dosDriveFolder.isEmpty() ? game.gp2Dir : options.dosDriveFolder)
        , m_exe(game::resolveGamePath(game.gp2Dir, QStringLiteral("gp2.exe")))
        , m_state(game::resolveGamePath(game.gp2Dir, QStringLiteral("f1gstate.sav")))
    {
    }

    void stage();
    ExportResult apply();
    game::RestorePointStore& store() { return m_store; }

private:
    QString value(const QString& section, const QString& key) const
    {
        return season::GetIniValue(section, key, m_season);
    }
    // Runs a step that turns season values into game bytes; its error names the values' keys.
    template <typename Step> void forKeys(const QString& section, const QString& keys, Step&& step) const
    {
        try {
            step();
        } catch (const harnix::RuntimeError& error) {
            throw error.about(subject(section, keys));
        }
    }
    bool takes(ExportData data) const { return m_options.takes(data); }

    // Before anything is staged: every number the export is about to write, refused together with
    // the slot, its track, the value and the range when one lies outside what the game takes.
    void checkRanges() const;
    QString subject(const QString& section, const QString& key) const
    {
        return seasonKeySubject(section, key, m_options.seasonName);
    }
    void stageSlot(int slot);
    void stageTrackCopy(int slot, const QString& source);
    void stagePictureLines(int slot);
    void stageSettings();
    void stageGp2EditLine();
    // The game files the export writes itself, and with them the folders that take new files.
    std::vector<game::PlannedWrite> gameWrites() const;
    std::vector<game::PlannedWrite> plannedWrites(const QString& batchDir) const;
    QStringList restoredFilesOfBatch() const;
    void writeGameFiles(ExportResult& result);
    void announce(const QString& file) const
    {
        if (m_options.beforeWrite)
            m_options.beforeWrite(file);
    }
    QString pictureTool() const { return game::resolveGamePath(m_game.gp2Dir, QStringLiteral("gp2hipic.exe")); }
    QString slotFile(int slot) const
    {
        return game::resolveGamePath(
            m_game.gp2Dir, QStringLiteral("Circuits/F1ct%1.dat").arg(slot, 2, 10, QLatin1Char('0')));
    }
    // A path inside the game as DOS sees it on drive C:; the game must lie on that drive.
    BatchWord gameWord(const QString& relative) const;
    // A file the batch reads: its DOS path when DOS reaches it, else a copy in the work folder.
    BatchWord fileWord(const QString& path) const;
    // Before anything is written: the batch can be run, and every line fits DOS's command tail.
    void checkBatch();
    void fitCommandTail(BatchLine& line) const;
    QString batchDir() const;
    void buildBatch(ExportResult& result);

    const QString m_season;
    const ExportOptions m_options;
    game::GameInstall& m_game;
    const QString m_programDir;
    harnix::CollectedMessages m_notes;
    harnix::FileTools& m_files;
    game::RestorePointStore m_store;
    bool m_missingTrack = false;
    std::optional<qint64> m_measuredRoom; // the text block as read now, when names are exported

    game::DosDrive m_drive;
    game::StagedFile m_exe;
    game::StagedFile m_state;
    std::optional<game::ExeTables> m_tables; // while gp2.exe takes changes
    bool m_stateOpen = false;
    game::TrackTextEntries m_texts {};
    std::vector<TrackCopy> m_copies;
    std::vector<BatchLine> m_lines;
    QString m_toolSource; // gp2hipic.exe to copy into the game, "" for none
};

void ExportPlan::stage()
{
    if (m_game.gp2Dir.isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::PathNotFound, QStringLiteral("No Gp2 directory is set"));
    if (!QFileInfo(m_game.gp2Dir).isDir())
        throw fileError(harnix::ErrorCode::PathNotFound, m_game.gp2Dir);

    const int version = DetectEdition(m_game, m_notes);
    const bool exeSteps = takes(ExportData::Laps) || takes(ExportData::Wear) || takes(ExportData::Length)
        || takes(ExportData::TrackName) || takes(ExportData::Points) || takes(ExportData::Settings);
    if (exeSteps && version == 0)
        m_notes.information(exeLeftUnchangedText());
    if (exeSteps && version != 0) {
        m_exe.openStaged();
        m_tables.emplace(m_exe, version);
    }

    // Nothing creates the state file: without it its steps are skipped.
    const bool stateSteps = takes(ExportData::Times) || takes(ExportData::QualSetup) || takes(ExportData::RaceSetup)
        || takes(ExportData::Settings);
    if (stateSteps && QFileInfo(m_state.path()).isFile()) {
        m_state.openStaged();
        m_stateOpen = true;
    }

    if (m_tables && takes(ExportData::TrackName)) {
        m_measuredRoom = m_tables->ReadTrackTexts().blockLength;
        // The room is the installation's, measured before our first write: padding we wrote since
        // reads as game data.
        if (const std::optional<qint64> room = m_store.textRoom(version))
            m_tables->setTextRoom(*room);
    }

    checkRanges();
    for (int slot = 1; slot <= 16; ++slot) {
        if (m_options.slots[static_cast<size_t>(slot - 1)])
            stageSlot(slot);
    }

    if (m_tables && takes(ExportData::TrackName))
        m_tables->WriteTrackTexts(m_texts);
    if (m_tables && takes(ExportData::Points))
        forKeys(season::kMiscSection, seasonKey(game::ExeSetting::Point), [&] {
            m_tables->WriteSetting(
                game::ExeSetting::Point, value(season::kMiscSection, seasonKey(game::ExeSetting::Point)));
        });
    if (takes(ExportData::Settings))
        stageSettings();

    // The picture tool comes from a Gp2Utils copy when the game has none.
    if (!m_lines.empty() && !QFileInfo::exists(game::resolveGamePath(m_game.gp2Dir, QStringLiteral("gp2hipic.exe")))) {
        m_toolSource = harnix::findHelperProgram(QStringLiteral("gp2hipic.exe"), m_programDir);
        if (m_toolSource.isEmpty()) {
            QStringList places { QDir::toNativeSeparators(m_game.gp2Dir) };
            for (const QString& folder : harnix::helperProgramFolders(m_programDir))
                places << QDir::toNativeSeparators(folder);
            throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound,
                QStringLiteral("gp2hipic.exe is in none of ") + places.join(QStringLiteral(", "))
                    + QStringLiteral(", so the menu pictures cannot be installed. Nothing was exported."));
        }
    }

    if (takes(ExportData::Gp2Edit))
        stageGp2EditLine();
    if (!m_lines.empty())
        checkBatch();
}

void ExportPlan::checkRanges() const
{
    Refusals refusals;
    const auto refuse = [&](const QString& whose, const QString& what, const QString& shown, const QString& range,
                            const QString& section, const QString& key) {
        refusals.add(outOfRangeSentence(whose, what, shown, range, subject(section, key)), subject(section, key));
    };

    for (int slot = 1; slot <= 16; ++slot) {
        if (!m_options.slots[static_cast<size_t>(slot - 1)])
            continue;
        const QString section = season::slotSection(slot);
        // The slot as the user knows it: its track's name, else its file.
        const QString name = value(section, QStringLiteral("Name")).trimmed();
        const QString track = value(section, QStringLiteral("TPath"));
        QString whose = QStringLiteral("slot %1").arg(slot);
        if (!name.isEmpty())
            whose += QStringLiteral(", ") + name;
        else if (!track.isEmpty())
            whose += QStringLiteral(", ") + QDir::toNativeSeparators(track);
        else
            whose += QStringLiteral(" (no track)");
        whose += QStringLiteral(": ");
        if (m_tables) {
            for (const SlotNumber& number : kSlotNumbers) {
                const NumberLimits& limits = number.limits;
                const QString text = value(section, QLatin1String(limits.key)).trimmed();
                if (takes(number.data) && outOfRange(text, limits))
                    refuse(whose, QLatin1String(limits.what), text + QLatin1String(limits.unit), rangeText(limits),
                        section, QLatin1String(limits.key));
            }
        }
        if (!m_stateOpen || !takes(ExportData::Times))
            continue;
        const struct {
            const char* key;
            const char* what;
            bool date;
        } records[] = {
            { "RTime", "the race lap record time", false },
            { "QTime", "the qualifying lap record time", false },
            { "RDate", "the race lap record date", true },
            { "QDate", "the qualifying lap record date", true },
        };
        for (const auto& record : records) {
            const QString text = value(section, QLatin1String(record.key)).trimmed();
            if (record.date ? !dateOutOfRange(text) : !timeOutOfRange(text))
                continue;
            const QString range = record.date
                ? game::dateText(0) + QStringLiteral(" to ") + game::dateText(std::numeric_limits<quint16>::max())
                : game::lapTimeText(0) + QStringLiteral(" to ")
                    + game::lapTimeText(std::numeric_limits<quint32>::max());
            refuse(whose, QLatin1String(record.what), text, range, section, QLatin1String(record.key));
        }
    }

    if (takes(ExportData::Settings))
        refuseSettingsOutOfRange(refusals, m_season, m_options.seasonName, m_tables.has_value(), m_stateOpen);
    refusals.throwIfAny();
}

void ExportPlan::stageSlot(int slot)
{
    const QString section = season::slotSection(slot);
    if (m_tables) {
        const auto writeItem = [&](ExportData data, game::TrackItem item) {
            if (!takes(data))
                return;
            const QString key = seasonKey(item);
            forKeys(section, key, [&] { m_tables->WriteTrackItem(slot, item, value(section, key)); });
        };
        writeItem(ExportData::Laps, game::TrackItem::Laps);
        writeItem(ExportData::Wear, game::TrackItem::Ware);
        writeItem(ExportData::Length, game::TrackItem::Length);
    }
    if (takes(ExportData::Pictures))
        stagePictureLines(slot);

    const QString track = value(section, QStringLiteral("TPath"));
    if (m_stateOpen) {
        // A slot without a track has no setups to give; the game keeps its own.
        forKeys(section, QStringLiteral("TPath"), [&] {
            if (takes(ExportData::QualSetup) && !track.isEmpty())
                setup::SetupToGameState(m_state, slot, game::RecordKind::Qual, track);
            if (takes(ExportData::RaceSetup) && !track.isEmpty())
                setup::SetupToGameState(m_state, slot, game::RecordKind::Race, track);
        });
        if (takes(ExportData::Times)) {
            forKeys(section, QStringLiteral("RDriver, RTeam, RTime, RDate"), [&] {
                WriteLapRecord(m_state, game::kStateFileLapRecordBase, slot, game::RecordKind::Race,
                    { value(section, QStringLiteral("RDriver")), value(section, QStringLiteral("RTeam")),
                        value(section, QStringLiteral("RTime")), value(section, QStringLiteral("RDate")) });
            });
            forKeys(section, QStringLiteral("QDriver, QTeam, QTime, QDate"), [&] {
                WriteLapRecord(m_state, game::kStateFileLapRecordBase, slot, game::RecordKind::Qual,
                    { value(section, QStringLiteral("QDriver")), value(section, QStringLiteral("QTeam")),
                        value(section, QStringLiteral("QTime")), value(section, QStringLiteral("QDate")) });
            });
        }
    }
    if (takes(ExportData::Track) && !track.isEmpty())
        stageTrackCopy(slot, track);
    if (takes(ExportData::TrackName)) {
        // An empty text keeps the game's own.
        const auto newText = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        m_texts[static_cast<size_t>(slot - 1)] = { newText(value(section, QStringLiteral("Name"))),
            newText(value(section, QStringLiteral("Country"))), newText(value(section, QStringLiteral("Adjective"))) };
    }
}

void ExportPlan::stageTrackCopy(int slot, const QString& source)
{
    if (!m_files.FileExists(source) || !QFileInfo(source).isFile()) {
        m_notes.critical(missingTrackText(slot, source));
        m_missingTrack = true;
        return;
    }
    const QString target = slotFile(slot);
    if (sameFile(source, target))
        return;
    if (!QFileInfo(target).absoluteDir().exists())
        throw fileError(harnix::ErrorCode::PathNotFound, QFileInfo(target).absolutePath());
    m_copies.push_back({ target, harnix::readWholeFile(source), QFile::permissions(source) });
}

void ExportPlan::stagePictureLines(int slot)
{
    const QString section = season::slotSection(slot);
    const auto pictureLine = [&](const QString& key, int number, const QString& what) {
        const QString picture = value(section, key);
        if (picture.isEmpty())
            return;
        if (!QFileInfo(picture).isFile()) {
            m_notes.warning(missingFileText(what + QStringLiteral(" of track Nr ") + QString::number(slot), picture));
            return;
        }
        m_lines.push_back({ { gameWord(QStringLiteral("gp2hipic.exe")), word(QStringLiteral("-q")),
                                word(QStringLiteral("#") + QString::number(number)),
                                gameWord(QStringLiteral("bitmaps/f1pcsvga.bin")), fileWord(picture) },
            QStringLiteral("slot %1, %2 %3").arg(slot).arg(what.toLower(), QDir::toNativeSeparators(picture)),
            pictureTool() });
    };
    pictureLine(QStringLiteral("BPic"), slot, QStringLiteral("The large menu picture"));
    pictureLine(QStringLiteral("SPic"), slot + 16, QStringLiteral("The small menu picture"));
    if (slot == 16)
        m_lines.push_back({ { gameWord(QStringLiteral("gp2hipic.exe")), word(QStringLiteral("-d")),
                                gameWord(QStringLiteral("bitmaps/f1pcsvga.bin")) },
            QStringLiteral("the menu pictures' index in bitmaps/f1pcsvga.bin"), pictureTool() });
}

void ExportPlan::stageSettings()
{
    if (m_stateOpen)
        forKeys(season::kMiscSection, QStringLiteral("Quick"),
            [&] { WriteQuickRace(m_state, value(season::kMiscSection, QStringLiteral("Quick"))); });
    if (!m_tables)
        return;
    const auto write = [this](game::ExeSetting item) {
        forKeys(seasonSection(item), seasonKey(item),
            [&] { m_tables->WriteSetting(item, value(seasonSection(item), seasonKey(item))); });
    };
    for (const game::ExeSetting item : { game::ExeSetting::OneAsNull, game::ExeSetting::Year, game::ExeSetting::SaveLap,
             game::ExeSetting::Aids, game::ExeSetting::QPower, game::ExeSetting::RPower, game::ExeSetting::Grip,
             game::ExeSetting::Weight, game::ExeSetting::CWeight })
        write(item);
    forKeys(season::kPlayerSection, QStringLiteral("NoSpeed, Speed"), [&] {
        m_tables->writePitSpeed(value(season::kPlayerSection, QStringLiteral("NoSpeed")),
            value(season::kPlayerSection, QStringLiteral("Speed")));
    });
    write(game::ExeSetting::UseTeam);
    write(game::ExeSetting::CCFuel);
}

void ExportPlan::stageGp2EditLine()
{
    const QString patch = value(season::kMiscSection, QStringLiteral("ExePath"));
    if (patch.isEmpty())
        return;
    const QString codes = value(season::kMiscSection, QStringLiteral("Exe"));
    if (!game::isGp2EditCodeRun(codes))
        refuseBatchText(QStringLiteral("The Gp2Edit section list"), codes);
    if (!QFileInfo(patch).isFile()) {
        m_notes.warning(missingFileText(QStringLiteral("The Gp2Edit file"), patch));
        return;
    }
    // DOS would answer "Illegal command" after the game's other files were written.
    if (!game::isDosProgramName(QFileInfo(patch).fileName()))
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
            QStringLiteral("The Gp2Edit file %1 is no DOS program: DOS starts only .exe, .com and .bat files. Choose "
                           "the patch program on the Misc Settings page. Nothing was exported.")
                .arg(QDir::toNativeSeparators(patch)))
            .about(QStringLiteral("ExePath in [Misc]"));
    BatchLine line { { fileWord(patch), gameWord(QStringLiteral(".")) },
        QStringLiteral("the Gp2Edit file %1").arg(QDir::toNativeSeparators(patch)), patch };
    if (!codes.isEmpty())
        line.words.push_back(word(codes));
    m_lines.push_back(line);
}

BatchWord ExportPlan::gameWord(const QString& relative) const
{
    const QString path
        = relative == QLatin1String(".") ? m_game.gp2Dir : game::resolveGamePath(m_game.gp2Dir, relative);
    const game::DosDrive::Lookup dos = m_drive.lookUp(path);
    if (!dos.dosPath || !batchSafe(*dos.dosPath))
        throw harnix::RuntimeError(harnix::ErrorCode::PathNotFound,
            QStringLiteral("%1 cannot be reached from DOS: %2\nDOS drive C: is %3, and the game folder must lie inside "
                           "it with DOS names of at most eight characters and an extension of at most three (no "
                           "blanks), each unique in its folder whatever the letter case. Choose the folder of drive "
                           "C: in %4. Nothing was exported.")
                .arg(QDir::toNativeSeparators(path),
                    dos.problem.isEmpty() ? QStringLiteral("it holds a character Export.bat cannot hold.")
                                          : dos.problem,
                    QDir::toNativeSeparators(m_drive.folder()), game::dosSettingsPlace()));
    return word(*dos.dosPath);
}

BatchWord ExportPlan::fileWord(const QString& path) const
{
    const std::optional<QString> dos = m_drive.dosPath(path);
    if (dos && batchSafe(*dos))
        return { *dos, path, false };
    return { {}, path, true };
}

QString ExportPlan::batchDir() const
{
    // Export.bat is written, never shipped: it lives in the per-user data folder.
    return m_options.batchDir.isEmpty() ? harnix::dataDirectory() + QStringLiteral("/Bat") : m_options.batchDir;
}

void ExportPlan::fitCommandTail(BatchLine& line) const
{
    const QString copiesIn
        = m_options.keepCopiesWithBatch ? m_drive.dosPath(batchDir()).value_or(QString()) : QStringLiteral("C:\\");
    const auto tailLength = [&] {
        QStringList words;
        for (size_t i = 1; i < line.words.size(); ++i) {
            const BatchWord& part = line.words.at(i);
            words << (part.copied
                    ? QString(game::DosWorkFolder::stagedDosPathLength(copiesIn, part.file), QLatin1Char('x'))
                    : part.text);
        }
        return game::commandTailLength(words);
    };
    if (tailLength() <= game::kCommandTailLimit)
        return;
    // A copy has a short DOS path; the game's own paths cannot be shortened.
    for (size_t i = 1; i < line.words.size(); ++i) {
        if (!line.words.at(i).file.isEmpty())
            line.words.at(i).copied = true;
    }
    if (const qsizetype length = tailLength(); length > game::kCommandTailLimit)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
            QStringLiteral("The line of Export.bat for %1 would give %2 %3 characters after its name; DOS passes on "
                           "only %4. Choose a shorter folder for the game, or make the game folder itself drive C: "
                           "in %5. Nothing was exported.")
                .arg(line.subject, QFileInfo(line.program).fileName())
                .arg(length)
                .arg(game::kCommandTailLimit)
                .arg(game::dosSettingsPlace()));
}

void ExportPlan::checkBatch()
{
    if (const QString problem = game::mountFolderProblem(m_drive.folder()); !problem.isEmpty())
        throw harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, problem + QStringLiteral(" Nothing was exported."));
    if (m_options.runBatchWith) {
        const QString problem = game::DosRunner(*m_options.runBatchWith, m_game.gp2Dir).runProblem();
        if (!problem.isEmpty())
            throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound,
                problem
                    + QStringLiteral("\n\nExport.bat, which installs the menu pictures and the GP2Edit patch, "
                                     "could not be run. Nothing was exported."));
    }
    for (BatchLine& line : m_lines)
        fitCommandTail(line);
    const bool copies = std::any_of(m_lines.begin(), m_lines.end(), [](const BatchLine& line) {
        return std::any_of(line.words.begin(), line.words.end(), [](const BatchWord& part) { return part.copied; });
    });
    if (copies && m_options.keepCopiesWithBatch && !m_drive.dosPath(batchDir()))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral(
                "Export.bat reads copies of files that DOS cannot open where they are, and a kept Export.bat "
                "keeps them beside it; so its folder %1 must lie on DOS drive C: (%2): %3 Choose a folder "
                "for Export.bat inside drive C:. Nothing was exported.")
                .arg(QDir::toNativeSeparators(batchDir()), QDir::toNativeSeparators(m_drive.folder()),
                    m_drive.lookUp(batchDir()).problem));
}

void ExportPlan::buildBatch(ExportResult& result)
{
    std::map<QString, QString> copied; // a picture of two slots is copied once
    if (m_options.keepCopiesWithBatch)
        game::DosWorkFolder::removeKeptFolders(batchDir()); // they belonged to the Export.bat replaced now
    for (const BatchLine& line : m_lines) {
        QStringList words;
        for (const BatchWord& part : line.words) {
            if (!part.copied) {
                words << part.text;
                continue;
            }
            if (!result.workFolder)
                result.workFolder = m_options.keepCopiesWithBatch
                    ? std::make_shared<game::DosWorkFolder>(m_drive, batchDir())
                    : std::make_shared<game::DosWorkFolder>(m_drive);
            QString& dosPath = copied[part.file];
            if (dosPath.isEmpty()) {
                dosPath = result.workFolder->stageFile(part.file).dosPath;
                result.copiedFrom[dosPath] = part.file;
            }
            words << dosPath;
        }
        result.batchLines << words.join(QLatin1Char(' '));
        result.batchLineSubjects << line.subject;
    }
    if (result.workFolder && m_options.keepCopiesWithBatch)
        result.workFolder->keep();
}

std::vector<game::PlannedWrite> ExportPlan::gameWrites() const
{
    std::vector<game::PlannedWrite> writes;
    if (m_exe.hasWrites())
        writes.push_back({ m_exe.path(), game::PlannedWrite::Kind::Replace, QFileInfo(m_exe.path()).size() });
    if (QFileInfo(m_state.path()).isFile())
        writes.push_back({ m_state.path(), game::PlannedWrite::Kind::Replace, QFileInfo(m_state.path()).size() });
    for (const TrackCopy& copy : m_copies)
        writes.push_back({ copy.target, game::PlannedWrite::Kind::Replace, copy.bytes.size() });
    if (!m_toolSource.isEmpty())
        writes.push_back({ game::resolveGamePath(m_game.gp2Dir, QStringLiteral("gp2hipic.exe")),
            game::PlannedWrite::Kind::Replace, QFileInfo(m_toolSource).size() });
    return writes;
}

std::vector<game::PlannedWrite> ExportPlan::plannedWrites(const QString& batchDir) const
{
    std::vector<game::PlannedWrite> writes = gameWrites();
    writes.push_back({ batchDir, game::PlannedWrite::Kind::Folder, 0 });
    // The files DOS cannot reach where they are go into a work folder on drive C: (or beside a
    // kept Export.bat); a run in DOSBox makes one of its own for its batch and output.
    qint64 staged = 0;
    for (const BatchLine& line : m_lines) {
        for (const BatchWord& part : line.words)
            staged += part.copied ? QFileInfo(part.file).size() : 0;
    }
    if (staged > 0)
        writes.push_back(
            { m_options.keepCopiesWithBatch ? batchDir : m_drive.folder(), game::PlannedWrite::Kind::Folder, staged });
    if (m_options.runBatchWith && !m_lines.empty())
        writes.push_back({ m_drive.folder(), game::PlannedWrite::Kind::Folder, 0 });
    return writes;
}

// The game files Export.bat's programs change: the GP2Edit patch gp2.exe, the picture tool the menu
// pictures.
QStringList ExportPlan::restoredFilesOfBatch() const
{
    QStringList files;
    if (m_lines.empty())
        return files;
    if (takes(ExportData::Gp2Edit) && !value(season::kMiscSection, QStringLiteral("ExePath")).isEmpty())
        files << m_exe.path();
    if (takes(ExportData::Pictures))
        files << game::resolveGamePath(m_game.gp2Dir, QStringLiteral("bitmaps/f1pcsvga.bin"));
    return files;
}

void ExportPlan::writeGameFiles(ExportResult& result)
{
    if (m_game.exeVersion != 0)
        makeWritable(m_exe.path());
    if (!m_toolSource.isEmpty()) {
        const QString target = game::resolveGamePath(m_game.gp2Dir, QStringLiteral("gp2hipic.exe"));
        announce(target);
        QFile tool(m_toolSource);
        if (!tool.copy(target))
            throw harnix::fileError(tool);
    }
    makeWritable(m_state.path());
    for (int slot = 1; slot <= 16; ++slot)
        makeWritable(slotFile(slot));

    result.exeWritten = m_exe.hasWrites();
    if (result.exeWritten)
        announce(m_exe.path());
    m_exe.commit();
    // The staged values and the renewed checksum reach the state file together; "written" says
    // whether its bytes changed at all.
    if (QFileInfo(m_state.path()).isFile()) {
        announce(m_state.path());
        result.stateWritten = m_state.commitWithChecksum();
    }
    for (const TrackCopy& copy : m_copies) {
        announce(copy.target);
        replaceFile(copy.target, copy);
        result.copiedTracks << copy.target;
    }
    if (!m_lines.empty()) {
        buildBatch(result);
        announce(result.batchFile);
        writeBatchFile(result.batchFile, result.batchLines);
    }
}

ExportResult ExportPlan::apply()
{
    ExportResult result;
    result.exeVersion = m_game.exeVersion;
    result.notes = m_notes.notes;
    result.missingTrack = m_missingTrack;

    const bool ownBatchDir = m_options.batchDir.isEmpty();
    const QString batchDir = this->batchDir();
    result.batchFile = batchDir + QLatin1Char('/') + kBatchName;
    if (!QDir().mkpath(batchDir))
        throw fileError(harnix::ErrorCode::PathNotFound, batchDir);

    // The first write is the last check: anything that would fail midway fails here.
    checkPlannedWrites(plannedWrites(batchDir));
    if (m_measuredRoom)
        m_store.rememberTextRoom(m_game.exeVersion, *m_measuredRoom);
    QStringList items;
    for (int i = 0; i < kExportDataCount; ++i) {
        if (takes(static_cast<ExportData>(i)))
            items << exportDataName(static_cast<ExportData>(i));
    }
    // Every game file the export may change: its own writes and those of Export.bat's programs.
    game::RestorePoint point
        = m_store.create(plannedFiles(gameWrites()) + restoredFilesOfBatch(), m_options.seasonName, items);

    try {
        if (ownBatchDir) {
            m_files.ClearDir(batchDir + QLatin1Char('/'));
        } else if (QFileInfo::exists(result.batchFile) && !QFile::remove(result.batchFile)) {
            throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess, result.batchFile);
        }
        writeGameFiles(result);
    } catch (const harnix::RuntimeError& error) {
        rollBackFailedWrite(m_store, point, error);
    }
    // Export.bat's programs change gp2.exe and the pictures later: what they touch stays in the
    // restore point even when the export itself left it as it was.
    QString warning;
    if (m_store.finish(point, restoredFilesOfBatch(), &warning))
        result.restorePointId = point.id;
    if (!warning.isEmpty())
        result.notes << warning;

    result.batchChanges = restoredFilesOfBatch();
    result.openBatch
        = (takes(ExportData::Pictures) || takes(ExportData::Gp2Edit)) && QFileInfo(result.batchFile).isFile();
    return result;
}

} // namespace

bool ExportOptions::takes(ExportData data) const
{
    const auto i = static_cast<size_t>(index(data));
    return checked[i] && enabled[i];
}

void ExportOptions::check(ExportData data, bool on)
{
    checked[static_cast<size_t>(index(data))] = on;
}

ExportOptions initialExportOptions(const std::array<bool, 16>& occupied)
{
    ExportOptions options;
    options.slots = occupied;
    for (const ExportData data : { ExportData::Track, ExportData::TrackName, ExportData::Laps, ExportData::Length })
        options.check(data, true);
    return options;
}

QString exportDataName(ExportData data)
{
    return QLatin1String(kDataNames.at(static_cast<size_t>(index(data))));
}

QString exportReport(const ExportResult& result, const QString& gp2Dir)
{
    QStringList written;
    if (result.exeWritten)
        written << QStringLiteral("gp2.exe");
    if (result.stateWritten)
        written << QStringLiteral("f1gstate.sav");
    if (!result.copiedTracks.isEmpty())
        written << (result.copiedTracks.size() == 1 ? QStringLiteral("1 track file")
                                                    : QStringLiteral("%1 track files").arg(result.copiedTracks.size()));
    QString report = QStringLiteral("Exported to %1: ").arg(QDir::toNativeSeparators(gp2Dir));
    report += written.isEmpty() ? QStringLiteral("no game file needed a change")
                                : written.join(QStringLiteral(", ")) + QStringLiteral(" written");
    if (!result.batchLines.isEmpty())
        report += QStringLiteral("; Export.bat made");
    if (!result.restorePointId.isEmpty())
        report += QStringLiteral("; restore point %1 made").arg(result.restorePointId);
    if (!result.notes.isEmpty())
        report += QStringLiteral("; %1 left out").arg(result.notes.size());
    return report + QLatin1Char('.');
}

QString missingTrackText(int slot, const QString& path)
{
    return QStringLiteral("Track Nr ") + QString::number(slot) + QStringLiteral(", ") + path
        + QStringLiteral(", was not found.") + QLatin1Char('\n') + QLatin1Char('\n')
        + QStringLiteral("If you have moved this track to a diffrent path then remove this") + QLatin1Char('\n')
        + QStringLiteral("track from this track set and add it once more from the new location.");
}

ExportResult exportSeason(const QString& seasonFile, const ExportOptions& options, game::GameInstall& game,
    const QString& programDir, harnix::Messages& messages, harnix::FileTools& files)
{
    // Each game folder is listed once for the whole export, not once for each name resolved in it.
    const game::GameFolderListings listings;
    // The staged game files are closed whichever way this ends.
    ExportPlan plan(seasonFile, options, game, programDir, messages, files);
    // Held from the first read of the game to the last write, and by the caller while Export.bat runs.
    auto lock = std::make_shared<game::InstallationLock>(plan.store());
    plan.store().removeLeftovers();
    plan.stage();
    ExportResult result = plan.apply();
    result.installationLock = std::move(lock);
    return result;
}

} // namespace velmora::workflow
