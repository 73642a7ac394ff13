#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

class QIODevice;

namespace velmora::game {

// The per-slot numbers of gp2.exe.
enum class TrackItem { Laps, Length, Ware };

// The single settings of gp2.exe; the pit speed pair has its own calls.
enum class ExeSetting { Point, OneAsNull, Year, SaveLap, Aids, QPower, RPower, Grip, Weight, CWeight, UseTeam, CCFuel };

// Where the season keeps each item: the key in [Track n], and the section and key of a setting.
QString seasonKey(TrackItem item);
QString seasonSection(ExeSetting item);
QString seasonKey(ExeSetting item);

inline constexpr qint64 kTrackTextReadSize = 3000;
inline constexpr double kLengthUnitsPerMetre = 3.28212677519917;
// The longest track gp2.exe can hold: a length is a 16-bit count of its units, rounded.
double longestTrackMetres();
// The most tyre wear gp2.exe holds: a 16-bit figure.
inline constexpr qint64 kMostTyreWear = 65535;
// gp2.exe keeps the pit lane limit as mph * 324 + 392 in a signed 32-bit figure.
inline constexpr qint32 kPitSpeedScale = 324;
inline constexpr qint32 kPitSpeedBase = 392;

// The circuit texts as read, 16 of each (adjectives keep their trailing space), and how many bytes
// the block takes from its first name to the end of its final 16 zero bytes: the room a new block has.
struct TrackTexts {
    QStringList names;
    QStringList countries;
    QStringList adjectives;
    qint64 blockLength = 0;
};

// What to write for one slot: a new text, or std::nullopt to keep the text read, byte for byte.
struct TrackTextEntry {
    std::optional<QString> name;
    std::optional<QString> country;
    std::optional<QString> adjective;
};
using TrackTextEntries = std::array<TrackTextEntry, 16>;

// The [Player] NoSpeed and Speed keys, read together. noSpeed is std::nullopt when the limiter
// byte is neither of its two values: the key is then left as it was.
struct PitSpeedTexts {
    std::optional<QString> noSpeed;
    QString speed;
};

// Reads and writes the tables of an open gp2.exe as the season's texts. The caller opens the
// device (read-only is enough for reads) and closes it. Nothing here changes the device's size:
// an item that does not lie wholly inside it is RuntimeError 62, and a write checks every value
// before its first byte, so a failed write leaves the file as it was.
class ExeTables {
public:
    // RuntimeError 5 for an edition outside 1..7: an unrecognised gp2.exe is never touched.
    ExeTables(QIODevice& gp2Exe, int exeVersion);

    // Decodes Windows-1252. RuntimeError 62 when the block does not end within the bytes read.
    TrackTexts ReadTrackTexts();
    // Builds the whole block (all five country groups from the slots' countries) and writes it
    // over the one read, reading it first when that has not happened yet. A block longer than the
    // one read is refused with RuntimeError 6 naming the slot texts that grew, and nothing is
    // written; a shorter one is followed by zeros up to the room.
    void WriteTrackTexts(const TrackTextEntries& entries);
    // The room the block had before the program first wrote it. Our shorter blocks are padded with
    // zeros that the next read cannot tell from the game's own, so the room is given, not measured;
    // a room smaller than the block read counts for nothing.
    void setTextRoom(qint64 room) { m_textRoom = room; }

    // slot 1..16, else RuntimeError 9.
    QString ReadTrackItem(int slot, TrackItem item);
    // "" leaves the bytes; a text that is not a number is RuntimeError 13, a length or wear
    // outside 0..65535 is RuntimeError 6; laps are clamped to 3..126.
    void WriteTrackItem(int slot, TrackItem item, const QString& text);

    // std::nullopt: leave the season key as it was (UseTeam and CCFuel bytes of another value).
    std::optional<QString> ReadSetting(ExeSetting item);
    void WriteSetting(ExeSetting item, const QString& text);

    PitSpeedTexts readPitSpeed();
    // An empty speed leaves the 4-byte limit as it was; the limiter byte is always written.
    void writePitSpeed(const QString& noSpeed, const QString& speed);

private:
    struct RawTexts {
        std::array<QByteArray, 16> names;
        std::array<QByteArray, 16> countries;
        std::array<QByteArray, 16> adjectives;
        qint64 blockLength = 0;
    };

    RawTexts readRawTexts();

    QIODevice& m_exe;
    int m_version;
    std::optional<RawTexts> m_texts; // the block as last read or written
    qint64 m_textRoom = 0;
};

} // namespace velmora::game
