#include "sample/sample_installation.h"

#include "harnix/atomic_file.h"

#include "corvex/gp2_checksum.h"
#include "corvex/jam_cipher.h"
#include "game/device_region.h"
#include "game/exe_offsets.h"
#include "game/exe_tables.h"
#include "game/game_paths.h"
#include "game/game_state_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/season_value.h"
#include "setup/car_setup.h"
#include "setup/setup_to_game_state.h"
#include "setup/track_setup_area.h"
#include "track/track_info.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::sample {

namespace {

// The game's 1994 calendar under the circuits' full names: the text block of gp2.exe then has
// room for the shorter names users give their tracks (a block is never written longer than it was).
constexpr std::array<SampleCircuit, 16> kCalendar { {
    { "Autodromo Jose Carlos Pace", "Brazil", "Brazilian ", 71, 4325, 22000, "1:15.962", "1:18.455", "1994-03-27" },
    { "Tanaka International Aida", "Pacific", "Pacific ", 83, 3703, 20000, "1:10.218", "1:14.023", "1994-04-17" },
    { "Autodromo Enzo e Dino Ferrari", "San Marino", "San Marino ", 58, 5040, 24000, "1:21.548", "1:24.335",
        "1994-05-01" },
    { "Circuit de Monaco", "Monaco", "Monaco ", 78, 3328, 16000, "1:18.560", "1:21.076", "1994-05-15" },
    { "Circuit de Catalunya", "Spain", "Spanish ", 65, 4747, 30000, "1:21.908", "1:25.155", "1994-05-29" },
    { "Circuit Gilles Villeneuve", "Canada", "Canadian ", 69, 4450, 21000, "1:26.178", "1:28.927", "1994-06-12" },
    { "Circuit de Nevers Magny-Cours", "France", "French ", 72, 4250, 25000, "1:16.282", "1:19.678", "1994-07-03" },
    { "Silverstone Circuit", "Great Britain", "British ", 60, 5057, 28000, "1:24.960", "1:27.100", "1994-07-10" },
    { "Hockenheimring Baden", "Germany", "German ", 45, 6815, 19000, "1:43.582", "1:46.211", "1994-07-31" },
    { "Hungaroring Mogyorod", "Hungary", "Hungarian ", 77, 3968, 26000, "1:18.258", "1:20.881", "1994-08-14" },
    { "Circuit de Spa-Francorchamps", "Belgium", "Belgian ", 44, 7001, 27000, "1:57.660", "1:57.117", "1994-08-28" },
    { "Autodromo Nazionale Monza", "Italy", "Italian ", 53, 5800, 18000, "1:23.844", "1:25.930", "1994-09-11" },
    { "Autodromo do Estoril", "Portugal", "Portuguese ", 71, 4360, 27000, "1:20.608", "1:22.446", "1994-09-25" },
    { "Circuito Permanente de Jerez", "Europe", "European ", 69, 4428, 24000, "1:22.762", "1:25.040", "1994-10-16" },
    { "Suzuka International Circuit", "Japan", "Japanese ", 53, 5864, 31000, "1:37.209", "1:40.578", "1994-11-06" },
    { "Adelaide Street Circuit", "Australia", "Australian ", 81, 3780, 20000, "1:16.179", "1:17.140", "1994-11-13" },
} };

// One table feeds both the executable and the season, so the two agree. writeGp2Exe() looks
// entries up by key alone, so a key must not occur in two sections; sampleSetting() compares
// section and key.
constexpr std::array<SampleSetting, 14> kSettings { {
    { "Misc", "Point", "1006040302010000000000000000000000000000000000000000" },
    { "Misc", "Year", "1994" },
    { "Misc", "CWeight", "1135" },
    { "Misc", "0as1", "0" },
    { "Misc", "SaveLap", "0" },
    { "Misc", "Aids", "11111110111111011111101001110100001" },
    { "Misc", "CCFuel", "0" },
    { "Player", "RPower", "740" },
    { "Player", "QPower", "760" },
    { "Player", "Grip", "100" },
    { "Player", "Speed", "50" },
    { "Player", "NoSpeed", "0" },
    { "Player", "Weight", "1135" },
    { "Player", "UseTeam", "1" },
} };

// Record holders of the sample state file: made-up drivers and teams.
constexpr std::array<const char*, 8> kDrivers { "Aldo Ferrante", "Jonas Lindqvist", "Pierre Duvalle", "Tom Ashcroft",
    "Kenji Morita", "Rui Carvalho", "Max Reinholt", "Luca Bertani" };
// Drivers and teams are picked with an index modulo the list length. The lists have different
// lengths, 8 and 6, so the same pairings do not come round with every pass through one list.
constexpr std::array<const char*, 6> kTeams { "Quillon", "Northstar", "Velox", "Arrowfield", "Hartmann", "Blue Comet" };

// The custom tracks of tracks/: made-up circuits.
constexpr std::array<const char*, 24> kTrackNames { "Northfield Ring", "Lakeside Park", "Cedar Valley",
    "Harbour Circuit", "Redstone Raceway", "Mistral Hills", "Kingsbridge", "Sundale Speedway", "Eastmoor",
    "Falcon Ridge", "Port Alder", "Glenholm", "Westhaven", "Blue Lagoon Ring", "Ironwood", "Silver Bay", "Marlow Heath",
    "Copper Canyon", "Stonebridge", "Willow Creek", "Highcliff", "Amber Coast", "Thornbury", "Pinecrest" };
// Entry i belongs with entry i of the names above and of the adjectives below. adjectiveOf()
// relies on that pairing, so a country added or moved here needs the same change there.
constexpr std::array<const char*, 24> kTrackCountries { "Norway", "Canada", "Australia", "Ireland", "Argentina",
    "France", "England", "South Africa", "Scotland", "United States", "New Zealand", "Wales", "Denmark", "Portugal",
    "Finland", "Chile", "Netherlands", "Mexico", "Austria", "Sweden", "Belgium", "Spain", "Switzerland", "Japan" };
// Their adjectives, as Adjectiv.ini gives them.
constexpr std::array<const char*, 24> kTrackAdjectives { "Norwegian", "Canadian", "Australian", "Irish", "Argentine",
    "French", "English", "South African", "Scottish", "American", "New Zealand", "Welsh", "Danish", "Portuguese",
    "Finnish", "Chilean", "Dutch", "Mexican", "Austrian", "Swedish", "Belgian", "Spanish", "Swiss", "Japanese" };

// Jam files every installation of the game has; tracks name them beside their own.
constexpr std::array<const char*, 3> kGameJams { "gamejams\\pitlane.jam", "gamejams\\kerbs.jam",
    "gamejams\\trees.jam" };

// Its presence is the whole test in isSampleInstallation(). Renaming it would make folders written
// earlier unrecognised.
constexpr char kNoteName[] = "velmora-sample.txt";
constexpr char kSeasonName[] = "Sample Season.vls";
constexpr char kAuthor[] = "Velmora Sample";

// The pointer stored here is relative to 4127, not to the start of the file: the value 96 puts the
// record at 4127 + 96 = 4223.
constexpr qint64 kCCPointerOffset = 4116;
constexpr qint64 kCCRecordBase = 4127; // the record starts at the pointer's value + this
constexpr qint32 kCCPointer = 96;
constexpr qsizetype kCCRecordSize = 30;
constexpr qsizetype kPitStopSize = 52;
constexpr qsizetype kPitStopToZeroPair = 324; // the zero pair that locates the record lies this far after it
constexpr qsizetype kMaxJamNameInFront = 45; // the jam reader looks 50 bytes back from the first ".jam"

// Both widths are multiples of 4, so the rows of these 8-bit pictures need no padding.
constexpr int kLargeWidth = 640;
constexpr int kLargeHeight = 480;
constexpr int kSmallWidth = 440;
constexpr int kSmallHeight = 330;

// Bytes that stand for the game's own data between the records: a fixed pseudo-random run of
// bytes 0x80..0xFF, so it never holds a zero (which would pose as a record marker) or a ".jam".
class Filler {
public:
    // The multiplication spreads neighbouring seeds far apart, so tracks 1 and 2 do not get
    // similar filler. The arithmetic is unsigned and wraps by definition, so overflow is harmless
    // here.
    explicit Filler(quint32 seed)
        : m_state(seed * 2654435761u + 1u)
    {
    }
    QByteArray bytes(qsizetype count)
    {
        QByteArray out(count, '\0');
        for (qsizetype i = 0; i < count; ++i) {
            // A linear congruential step. The output uses the top byte of the state, since the low
            // bits of such a generator repeat quickly; setting the high bit turns a top byte of
            // 0x12 into 0x92. The state carries on between calls, so the order of calls affects
            // the bytes.
            m_state = m_state * 1664525u + 1013904223u;
            out[i] = static_cast<char>(0x80u | (m_state >> 24));
        }
        return out;
    }

private:
    quint32 m_state;
};

void putBytes(QByteArray& into, qsizetype at, const QByteArray& bytes)
{
    // Replaces as many bytes as it inserts, so later offsets do not move. The caller must keep the
    // range inside the array, or the array would grow.
    into.replace(at, bytes.size(), bytes);
}

void putInt16(QByteArray& into, qsizetype at, int value)
{
    // Going through qint16 first keeps the two's complement pattern of a negative value: -1 is
    // stored as FF FF. Values outside 16 bits lose their upper part.
    putBytes(into, at, game::uint16LE(static_cast<quint16>(static_cast<qint16>(value))));
}

// A lap time of a track of this length at an average speed in km/h, as the season writes it.
QString lapTimeAt(int metres, double kmh)
{
    // Metres divided by metres per second gives seconds, rounded to whole milliseconds before
    // splitting, so a carry reaches the seconds and minutes. For 3537 m at 197 km/h this is 64636
    // ms, written as "1:04.636". The speed must not be zero.
    const auto ms = static_cast<qint64>(std::llround(metres / (kmh / 3.6) * 1000.0));
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000)
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// The computer cars' setup: wings and gears stored + 151, a tyre compound, the physics bytes
// within 0..100 and a fuel load.
QByteArray ccSetupRecord(int seed, int laps)
{
    // Starts as zeros, and positions not set below stay zero. The seed varies values by a
    // remainder, so each stays in a fixed band: the first wing is 157 to 165, and the highest gear
    // reaches at most 151 + 59 + 4 = 214, which still fits an unsigned byte.
    QByteArray record(kCCRecordSize, '\0');
    record[0] = 1;
    record[1] = static_cast<char>(151 + 6 + seed % 9);
    record[2] = static_cast<char>(151 + 8 + seed % 7);
    const int gears[6] = { 28, 35, 42, 48, 54, 59 };
    for (int g = 0; g < 6; ++g)
        record[3 + g] = static_cast<char>(151 + gears[g] + seed % 5);
    record[9] = static_cast<char>(52 + seed % 4);
    record[12] = static_cast<char>(60 + seed % 30);
    record[14] = static_cast<char>(45 + seed % 15);
    record[20] = static_cast<char>(50 + seed % 40);
    record[22] = static_cast<char>(40 + seed % 35);
    // 71 laps give 2000 + 71 * 60 = 6260; the cap of 15000 takes effect from 217 laps. The value
    // occupies bytes 27 and 28 of the 30.
    putInt16(record, 27, std::min(15000, 2000 + laps * 60));
    return record;
}

// The pit-stop strategy: half the cars stop once, 30 % twice, 20 % three times.
QByteArray pitStopRecord(int laps)
{
    QByteArray record(kPitStopSize, '\0');
    // Turns a share of the race into a lap number, cutting the fraction: 71 laps at 0.45 give lap
    // 31. The lower bound keeps a very short race from getting a stop on lap 0, and the upper one
    // matches the cap of 126 on the race length.
    const auto lap = [laps](double share) { return std::clamp(static_cast<int>(laps * share), 1, 126); };
    putInt16(record, 0, std::min(laps, 126));
    // The three groups begin with their percentages, at offsets 6, 22 and 38, and these add up to
    // 100. Each stop then takes two 16-bit values, the first being its lap. The last value starts
    // at 50 and so ends exactly at kPitStopSize.
    putInt16(record, 6, 50);
    putInt16(record, 8, lap(0.45));
    putInt16(record, 10, 6);
    putInt16(record, 22, 30);
    putInt16(record, 24, lap(0.3));
    putInt16(record, 26, 5);
    putInt16(record, 28, lap(0.62));
    putInt16(record, 30, 5);
    putInt16(record, 38, 20);
    putInt16(record, 40, lap(0.22));
    putInt16(record, 42, 4);
    putInt16(record, 44, lap(0.47));
    putInt16(record, 46, 4);
    putInt16(record, 48, lap(0.72));
    putInt16(record, 50, 4);
    return record;
}

struct TrackPlan {
    track::TrackInfo info;
    QStringList jams; // the first is the one the jam reader counts back from: keep it short
    // When absent, the setup area stays zero and no marker is written, so the file carries no
    // setups.
    std::optional<std::pair<setup::CarSetup, setup::CarSetup>> setups; // qualifying, race
    // Varies the computer cars' setup, the filler and the file length, so files differ while each
    // can be reproduced.
    int seed = 0;
};

// A track file: the info block, the setup area, the computer cars' setup behind its pointer, and at
// the end the pit-stop record, the zero pair that locates it, the jam list and the checksum.
QByteArray trackFileBytes(const TrackPlan& plan)
{
    // Text that is not a number becomes 0 laps; the record functions below still produce complete
    // records for that.
    const int laps = plan.info.Laps.toInt();
    Filler filler(static_cast<quint32>(plan.seed) + 7u);

    // The size is 4127 + 96 + 30 = 4253 bytes, so the computer cars' record ends exactly where the
    // head ends and the filler starts.
    QByteArray head(kCCRecordBase + kCCPointer + kCCRecordSize, '\0');
    QByteArray block = composeInfoBlock(plan.info);
    // putBytes() would write an overlong block in full, beyond the area reserved for it, so the
    // file is refused instead.
    if (block.size() > track::kInfoBlockSize)
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    putBytes(head, 0, block);
    if (plan.setups) {
        // Marker and flag are written together with both setups; a plan cannot carry only one of
        // the two.
        putInt16(head, setup::kSetupMarkerOffset, setup::kSetupMarker);
        putInt16(head, setup::kSetupFlagOffset, 1);
        putBytes(head, setup::kQualSetupOffset, plan.setups->first.toBytes());
        putBytes(head, setup::kRaceSetupOffset, plan.setups->second.toBytes());
    }
    putBytes(head, kCCPointerOffset, game::uint32LE(static_cast<quint32>(kCCPointer)));
    putBytes(head, kCCRecordBase + kCCPointer, ccSetupRecord(plan.seed, laps));

    // The reader finds the count by looking back from the first ".jam": a long first name would hide it.
    if (plan.jams.isEmpty() || plan.jams.size() > 255 || plan.jams.first().size() > kMaxJamNameInFront)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
    // The list is a count byte, a zero byte, then the names with a zero between them. Two names
    // a.jam and b.jam give 2, 0, "a.jam", 0, "b.jam", and the final zero is added with the tail.
    // The count has one byte, hence the limit of 255 names.
    QByteArray jamList;
    jamList += static_cast<char>(plan.jams.size());
    jamList += '\0';
    for (qsizetype i = 0; i < plan.jams.size(); ++i) {
        if (i > 0)
            jamList += '\0';
        jamList += harnix::toWindows1252(plan.jams.at(i));
    }

    QByteArray tail = pitStopRecord(laps);
    // 324 - 52 = 272 filler bytes bring the zero pair to its fixed distance from the start of the
    // pit-stop record. The filler holds no zeros, so it cannot contain an earlier pair.
    tail += filler.bytes(kPitStopToZeroPair - kPitStopSize);
    tail += QByteArray(2, '\0');
    // Between 40 and 99 bytes separate the zero pair from the jam list, so the list does not sit
    // at a fixed distance and a reader has to search for it.
    tail += filler.bytes(40 + plan.seed % 60);
    tail += jamList;
    tail += '\0';
    tail += QByteArray(4, '\0'); // the checksum

    // The middle part is 2600 to 4999 bytes long: seed 1 gives 2989, seed 101 gives 3489. Records
    // in the tail therefore move from file to file and cannot be found by a fixed offset.
    const qsizetype body = 2600 + (plan.seed * 389) % 2400;
    QByteArray bytes = head + filler.bytes(body) + tail;
    // Must come after all other bytes are in place, including the four reserved at the end,
    // because a later change would make the checksum stale.
    corvex::storeGp2Checksum(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

// A jam file: a small header and texture rows, enciphered as the game keeps them.
QByteArray jamFileBytes(int seed)
{
    // Widths are 32, 48 or 64. Seed 5 gives 64 by 32, so 6 header bytes, 2048 texture bytes and 5
    // % 4 = 1 extra byte, 2055 in all.
    const int width = 32 + 16 * (seed % 3);
    const int height = 32;
    QByteArray plain;
    plain += game::uint16LE(static_cast<quint16>(width));
    plain += game::uint16LE(static_cast<quint16>(height));
    plain += game::uint16LE(1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            plain += static_cast<char>((x * 3 + y * 5 + seed * 11) & 0xFF);
    }
    plain += QByteArray(seed % 4, '\x5A'); // lengths that are not whole words too
    // The cipher runs over the assembled buffer in place, header and extra bytes included, so
    // nothing may be appended afterwards.
    corvex::applyJamCipher(reinterpret_cast<unsigned char*>(plain.data()), static_cast<std::size_t>(plain.size()));
    return plain;
}

// An uncompressed 8-bit BMP of a little circuit scene: sky, grass, a road bending towards the
// horizon with kerbs. QtGui may not be used here, so the file is put together by hand.
QByteArray menuPictureBytes(int width, int height, int variant)
{
    constexpr int kPaletteSize = 256;
    constexpr qsizetype kHeaderSize = 14 + 40 + 4 * kPaletteSize;
    // BMP rows are padded to a multiple of four bytes. A width of 440 stays 440, while 441 would
    // become 444.
    const qsizetype rowSize = (width + 3) / 4 * 4;
    const qsizetype imageSize = rowSize * height;

    QByteArray bmp;
    bmp.reserve(kHeaderSize + imageSize);
    bmp += "BM";
    bmp += game::uint32LE(static_cast<quint32>(kHeaderSize + imageSize));
    bmp += game::uint32LE(0);
    bmp += game::uint32LE(static_cast<quint32>(kHeaderSize));
    bmp += game::uint32LE(40);
    bmp += game::uint32LE(static_cast<quint32>(width));
    bmp += game::uint32LE(static_cast<quint32>(height)); // bottom-up rows
    bmp += game::uint16LE(1);
    bmp += game::uint16LE(8);
    bmp += game::uint32LE(0); // no compression
    bmp += game::uint32LE(static_cast<quint32>(imageSize));
    bmp += game::uint32LE(2835); // 72 dpi
    bmp += game::uint32LE(2835);
    bmp += game::uint32LE(kPaletteSize);
    bmp += game::uint32LE(0);

    // Palette: 0-63 sky, 64-127 grass, 128-191 asphalt, 192 kerb red, 193 white.
    const int skyTint = variant * 23 % 60;
    // The formulas stay below 256 for these ranges; the highest channel is the blue of entry 63,
    // 190 + 63 = 253. The caps below protect the byte casts if the formulas are changed.
    for (int i = 0; i < kPaletteSize; ++i) {
        int r = 0;
        int g = 0;
        int b = 0;
        if (i < 64) {
            r = 70 + i + skyTint;
            g = 110 + i * 3 / 2;
            b = 190 + i;
        } else if (i < 128) {
            const int k = i - 64;
            r = 30 + k / 2;
            g = 90 + k * 2;
            b = 30 + k / 3;
        } else if (i < 192) {
            const int k = i - 128;
            r = g = b = 60 + k * 2;
        } else if (i == 192) {
            r = 200;
            g = 30;
            b = 30;
        } else {
            r = g = b = 235;
        }
        // BMP palette entries are stored as blue, green, red and a reserved zero, so swapping
        // these lines would swap the colours.
        bmp += static_cast<char>(std::min(b, 255));
        bmp += static_cast<char>(std::min(g, 255));
        bmp += static_cast<char>(std::min(r, 255));
        bmp += '\0';
    }

    // The horizon lies at 40, 45 or 50 percent of the height, counted from the top. Variant 1 at
    // height 480 gives 480 * 45 / 100 = 216. It stays above the bottom line, so the depth division
    // further down never divides by zero at the sizes used.
    const int horizon = height * (40 + variant % 3 * 5) / 100;
    // Even variants bend to the right and odd ones to the left. Variant 1 gives -0.35, so at the
    // horizon of a 640-pixel picture the road's centre is at 640 * 0.15 = 96, and it approaches
    // the middle, 320, near the bottom.
    const double bend = (variant % 2 == 0 ? 1.0 : -1.0) * (0.25 + 0.1 * (variant % 3));
    QByteArray rows(imageSize, '\0');
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // row 0 of the file is the bottom line
        char* line = rows.data() + row * rowSize;
        for (int x = 0; x < width; ++x) {
            quint8 index = 0;
            if (y < horizon) {
                index = static_cast<quint8>(y * 63 / std::max(1, horizon)); // lighter towards the horizon
            } else {
                const double depth = static_cast<double>(y - horizon) / (height - horizon); // 0 far, 1 near
                const double centre = width * (0.5 + bend * (1.0 - depth) * (1.0 - depth));
                // The road's half width grows in a straight line from 2 percent of the picture at
                // the horizon towards 32 percent at the bottom, which gives the perspective.
                const double halfWidth = width * (0.02 + 0.30 * depth);
                const double off = std::abs(x - centre);
                const double kerb = halfWidth * 0.08 + 1.0;
                if (off < halfWidth - kerb) {
                    // Depth is below 1, so the index is at most 148 + 24 + 4 = 176 and stays
                    // within the asphalt entries, 128 to 191. The extra 4 on every seventh
                    // diagonal gives the road a texture.
                    index = static_cast<quint8>(128 + 20 + static_cast<int>(depth * 25) + ((x + y) % 7 == 0 ? 4 : 0));
                } else if (off < halfWidth) {
                    // The logarithm makes the stripes short near the horizon and longer towards
                    // the viewer, as evenly spaced blocks would look. Even stripes are red and odd
                    // ones white.
                    const int stripe = static_cast<int>(std::log(1.0 + depth * 40.0) * 6.0);
                    index = stripe % 2 == 0 ? 192 : 193;
                } else {
                    const int band = static_cast<int>(std::sqrt(depth) * 12.0);
                    // The highest index is 84 + 29 + 8 = 121, still within grass, which ends at
                    // 127. The square root likewise narrows the bands towards the horizon.
                    index = static_cast<quint8>(64 + 20 + static_cast<int>(depth * 30) + (band % 2) * 8);
                }
            }
            line[x] = static_cast<char>(index);
        }
    }
    bmp += rows;
    return bmp;
}

// The text block the sample's gp2.exe starts from: the game's layout with room for texts of this
// many bytes; ExeTables then writes the stock texts over it, and the rest of the room stays zero.
QByteArray placeholderTextBlock()
{
    // Groups hold 16 zero-terminated texts each and are separated by 16 zero bytes. The first
    // takes 16 * 25 + 16 = 416 bytes and the six others 16 * 17 + 16 = 288 each, 2144 in all. This
    // sum is the room available to the texts written later.
    const QByteArray gap(16, '\0');
    const auto group = [](qsizetype width) {
        QByteArray out;
        for (int i = 0; i < 16; ++i)
            out += QByteArray(width, 'x') + '\0';
        return out;
    };
    QByteArray block = group(24) + gap;
    for (int g = 0; g < 5; ++g)
        block += group(16) + gap;
    block += group(16) + gap;
    return block;
}

void writeGp2Exe(const QString& path, int edition)
{
    // Stays 0 if no edition matches. writeSampleInstallation() rejects editions for which
    // GP2Info::Laps gives 0 before it plans this call.
    qint64 size = 0;
    for (const game::GameEdition& e : game::kGameEditions) {
        if (e.exeVersion == edition)
            size = e.exeSize;
    }

    {
        // Sparse: only the tables written below take room on the disk.
        QFile created(path);
        // Truncating drops old contents and resizing then sets the exact size of the edition. The
        // block closes this handle before the file is opened again for reading and writing.
        if (!created.open(QIODevice::WriteOnly | QIODevice::Truncate) || !created.resize(size))
            throw harnix::fileError(created);
    }
    QFile file(path);
    harnix::openExistingFile(file, QIODevice::ReadWrite);
    if (edition == 1)
        game::writeRegion(
            file, game::kUsEnglishMarkerOffset, QByteArray(game::kUsEnglishMarker, game::kUsEnglishMarkerSize));
    // Must precede WriteTrackTexts(): the texts are written into the room this block defines, and
    // a freshly resized file has only zeros there.
    game::writeRegion(file, game::GP2Info::Text(edition), placeholderTextBlock());

    game::ExeTables tables(file, edition);
    game::TrackTextEntries texts;
    for (int i = 0; i < 16; ++i) {
        const SampleCircuit& c = kCalendar[static_cast<size_t>(i)];
        texts[static_cast<size_t>(i)]
            = { QString::fromLatin1(c.name), QString::fromLatin1(c.country), QString::fromLatin1(c.adjective) };
        // The tables count tracks from 1, while the calendar array counts from 0.
        tables.WriteTrackItem(i + 1, game::TrackItem::Laps, QString::number(c.laps));
        tables.WriteTrackItem(i + 1, game::TrackItem::Length, QString::number(c.metres));
        tables.WriteTrackItem(i + 1, game::TrackItem::Ware, QString::number(c.wear));
    }
    // The texts are gathered first and written in one call because they share one block, unlike
    // the numbers above, which are written item by item.
    tables.WriteTrackTexts(texts);

    // The two pit speed settings are held back because writePitSpeed() takes them together. They
    // have no entry in the list below, and their order in the call is noSpeed first.
    QString speed;
    QString noSpeed;
    const std::pair<const char*, game::ExeSetting> settings[]
        = { { "Point", game::ExeSetting::Point }, { "Year", game::ExeSetting::Year },
              { "CWeight", game::ExeSetting::CWeight }, { "0as1", game::ExeSetting::OneAsNull },
              { "SaveLap", game::ExeSetting::SaveLap }, { "Aids", game::ExeSetting::Aids },
              { "CCFuel", game::ExeSetting::CCFuel }, { "RPower", game::ExeSetting::RPower },
              { "QPower", game::ExeSetting::QPower }, { "Grip", game::ExeSetting::Grip },
              { "Weight", game::ExeSetting::Weight }, { "UseTeam", game::ExeSetting::UseTeam } };
    for (const SampleSetting& s : kSettings) {
        const QLatin1String key(s.key);
        if (key == QLatin1String("Speed"))
            speed = QString::fromLatin1(s.value);
        else if (key == QLatin1String("NoSpeed"))
            noSpeed = QString::fromLatin1(s.value);
        for (const auto& [name, item] : settings) {
            if (key == QLatin1String(name))
                tables.WriteSetting(item, QString::fromLatin1(s.value));
        }
    }
    tables.writePitSpeed(noSpeed, speed);
    // Forces buffered data out while an error can still be reported; a failure during the implicit
    // close would go unnoticed.
    if (!file.flush())
        throw harnix::fileError(file);
}

QByteArray stateFileBytes()
{
    // Created at full size with zeros, so areas no writer below touches stay zero.
    QByteArray bytes(kSampleStateFileSize, '\0');
    // The buffer works directly on bytes, so the same file writers used for a real state file can
    // fill this array in memory.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    game::WriteQuickRace(buffer, QString::number(kSampleQuickRace));
    for (int slot = 1; slot <= 16; ++slot) {
        const SampleCircuit& c = kCalendar[static_cast<size_t>(slot - 1)];
        const QString raceDate = QString::fromLatin1(c.raceDate);
        // The qualifying record is dated the day before the race, by calendar arithmetic: the race
        // of 1994-05-01 gives 1994-04-30.
        const QString qualDate = QDate::fromString(raceDate, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
        const auto pick
            = [](const auto& list, int i) { return QString::fromLatin1(list[static_cast<size_t>(i) % list.size()]); };
        // Different multipliers for qualifying and race keep the holders apart. For slot 1
        // qualifying takes driver 3 and team 3, while the race takes driver 6 and team 6 % 6 = 0,
        // all counted from 0. addSlotValues() uses the same indices, so the season names the same
        // holders for a slot.
        WriteLapRecord(buffer, game::kStateFileLapRecordBase, slot, game::RecordKind::Qual,
            { pick(kDrivers, slot * 3), pick(kTeams, slot * 3), QString::fromLatin1(c.qualifyingRecord), qualDate });
        WriteLapRecord(buffer, game::kStateFileLapRecordBase, slot, game::RecordKind::Race,
            { pick(kDrivers, slot * 5 + 1), pick(kTeams, slot * 5 + 1), QString::fromLatin1(c.raceRecord), raceDate });
        for (const game::RecordKind kind : { game::RecordKind::Qual, game::RecordKind::Race })
            game::writeRegion(buffer, setup::gameStateSetupOffset(slot, kind), setup::DefaultCarSetup().toBytes());
    }
    // The buffer is closed before the raw bytes are changed behind its back, and the checksum
    // comes last because it depends on the records and setups.
    buffer.close();
    corvex::storeGp2Checksum(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

TrackPlan circuitPlan(int slot)
{
    // Expects slot 1 to 16; the array access is not checked.
    const SampleCircuit& c = kCalendar[static_cast<size_t>(slot - 1)];
    TrackPlan plan;
    // Circuits use seeds 1 to 16 and custom tracks start at 101, so the two kinds never share a
    // seed.
    plan.seed = slot;
    plan.info.Name = QString::fromLatin1(c.name);
    plan.info.Country = QString::fromLatin1(c.country);
    plan.info.Author = QString::fromLatin1(kAuthor);
    plan.info.Year = QStringLiteral("1994");
    plan.info.Event = QStringLiteral("Formula 1");
    plan.info.Desc = QStringLiteral("Sample circuit file: it carries the data Velmora reads, no real track.");
    plan.info.Laps = QString::number(c.laps);
    plan.info.Slot = QString::number(slot);
    plan.info.Tyre = QString::number(c.wear);
    plan.info.LengthMeters = QString::number(c.metres);
    plan.info.LapRecord = QString::fromLatin1(c.raceRecord);
    plan.info.LapRecordQualify = QString::fromLatin1(c.qualifyingRecord);
    // Takes two neighbouring names of the three, so they always differ: slot 1 gets entries 1 and
    // 2, slot 2 gets entries 2 and 0. Circuits name no jam files of their own.
    plan.jams = { QString::fromLatin1(kGameJams[static_cast<size_t>(slot) % kGameJams.size()]),
        QString::fromLatin1(kGameJams[static_cast<size_t>(slot + 1) % kGameJams.size()]) };
    return plan;
}

QString customJamName(int track, const char* what)
{
    // Track 7 and "wall" give gamejams\sample\007_wall.jam. That is 28 characters, well below the
    // limit trackFileBytes() sets for the first name of a list.
    return QStringLiteral("gamejams\\sample\\%1_%2.jam").arg(track, 3, 10, QLatin1Char('0')).arg(QLatin1String(what));
}

TrackPlan customTrackPlan(int n) // n = 1..
{
    const auto i = static_cast<size_t>(n - 1);
    TrackPlan plan;
    plan.seed = 100 + n;
    // Names repeat after 24 tracks and then get a number, which keeps them distinct: track 25 has
    // i = 24 and becomes "Northfield Ring 2".
    QString name = QString::fromLatin1(kTrackNames[i % kTrackNames.size()]);
    if (i >= kTrackNames.size())
        name += QLatin1Char(' ') + QString::number(i / kTrackNames.size() + 1);
    // Lengths run from 3200 to 6999 m. Track 1 has 3537 m and 300000 / 3537 = 84 laps, a race of
    // about 300 km; track 12 has 3444 m, where 87 laps are cut to 85.
    const int metres = 3200 + (n * 337) % 3800;
    const int laps = std::clamp(300000 / metres, 40, 85);
    plan.info.Name = name;
    plan.info.Country = QString::fromLatin1(kTrackCountries[i % kTrackCountries.size()]);
    plan.info.Author = QString::fromLatin1(kAuthor);
    plan.info.Year = QString::number(1995 + n % 5);
    plan.info.Event = QStringLiteral("Sample Grand Prix");
    plan.info.Desc = QStringLiteral("Sample track %1, written by velmtool demo. It carries an information block, "
                                    "a computer-car setup, a pit-stop strategy and a jam list, but no real circuit.")
                         .arg(n);
    plan.info.Laps = QString::number(laps);
    // Wraps after 16, so track 17 belongs to slot 1 again.
    plan.info.Slot = QString::number((n - 1) % 16 + 1);
    plan.info.Tyre = QString::number(18000 + (n * 1300) % 12000);
    plan.info.LengthMeters = QString::number(metres);
    // Every fourth track has no records yet.
    if (n % 4 != 0) {
        // Both times come from the track's own length, so they are plausible for it; the speeds
        // vary with n by a few km/h.
        plan.info.LapRecord = lapTimeAt(metres, 196.0 + n % 9);
        plan.info.LapRecordQualify = lapTimeAt(metres, 203.0 + n % 7);
    }
    // The track's own wall file comes first because its name has a known short length, as the
    // reader's look back from the first name requires.
    plan.jams
        = { customJamName(n, "wall"), QString::fromLatin1(kGameJams[i % kGameJams.size()]), customJamName(n, "grass") };
    // Track numbers are split by their remainder by three: remainder 1 adds a fourth jam file,
    // remainder 0 adds setups, and remainder 2 has neither. A few tracks thus cover the different
    // file shapes.
    if (n % 3 == 1)
        plan.jams << customJamName(n, "stand");
    if (n % 3 == 0) {
        setup::CarSetup qual = setup::DefaultCarSetup();
        qual.setFrontWing(static_cast<quint8>(8 + n % 5));
        qual.setRearWing(static_cast<quint8>(10 + n % 6));
        // The race setup starts as a copy, so only the front wing and brake balance differ from
        // qualifying. For track 3 the front wing is 11 and then 12, the rear wing 13 in both, and
        // the race brake balance 99.
        setup::CarSetup race = qual;
        race.setFrontWing(static_cast<quint8>(qual.frontWing() + 1));
        race.setBrakeBalance(static_cast<quint8>(96 + n % 9));
        plan.setups = std::pair { qual, race };
    }
    return plan;
}

QString noteText()
{
    return QStringLiteral(
        "This folder is a sample GP2 installation written by Gp2 Velmora (velmtool demo).\r\n"
        "Its files have the sizes and layouts Velmora reads and writes - gp2.exe, f1gstate.sav, the circuit\r\n"
        "files, custom tracks in tracks\\ with their jam files and menu pictures - but they hold no game:\r\n"
        "GP2 cannot run from here. Point Edit > Gp2 Path... at your own GP2 folder to work on the real game.\r\n");
}

// --- The sample season.

QString adjectiveOf(const QString& country)
{
    // Spaces and case are ignored. The calendar is searched first and its adjectives are trimmed,
    // as they are stored with a trailing space; an unknown or empty country gives an empty text.
    const QString wanted = country.trimmed();
    for (const SampleCircuit& c : kCalendar) {
        if (wanted.compare(QLatin1String(c.country), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c.adjective).trimmed();
    }
    for (size_t i = 0; i < kTrackCountries.size(); ++i) {
        if (wanted.compare(QLatin1String(kTrackCountries[i]), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(kTrackAdjectives[i]);
    }
    return {};
}

// The info block of a track file as the program reads it; no fields when it has none.
track::TrackInfo infoBlockOf(const QString& path)
{
    QFile file(path);
    // Outside the try block, so an error in opening the file reaches the caller; only errors from
    // parsing are absorbed.
    harnix::openExistingFile(file, QIODevice::ReadOnly);
    track::TrackInfo info;
    try {
        parseTrackInfo(file.read(track::kTrackHeadSize), info, path);
    } catch (const harnix::RuntimeError&) {
        // A damaged block leaves the slot's fields empty; the track is still the slot's.
        info = track::TrackInfo();
    }
    return info;
}

QStringList picturesIn(const QString& folder, const QString& pattern)
{
    QStringList out;
    // Sorted by name, so the two-digit numbers in the picture names keep large and small pictures
    // in the same order, and the nth of each list belong together.
    for (const QString& name : QDir(folder).entryList({ pattern }, QDir::Files, QDir::Name))
        out << folder + QLatin1Char('/') + name;
    return out;
}

QString sampleSetting(const char* section, const char* key)
{
    for (const SampleSetting& s : kSettings) {
        if (qstrcmp(s.section, section) == 0 && qstrcmp(s.key, key) == 0)
            return QString::fromLatin1(s.value);
    }
    return {};
}

// The track of slot n: the sample's own tracks first, the circuit files where there are fewer.
QString seasonTrack(const QString& root, int slot)
{
    // Slot 3 looks for tracks/sample03.dat and falls back to Circuits/f1ct03.dat. With five custom
    // tracks, slots 6 to 16 therefore use circuit files; if neither exists the path is empty.
    QString own = root + QStringLiteral("/tracks/sample%1.dat").arg(slot, 2, 10, QLatin1Char('0'));
    if (QFileInfo(own).isFile())
        return own;
    const QString circuit
        = game::resolveGamePath(root, QStringLiteral("Circuits/f1ct%1.dat").arg(slot, 2, 10, QLatin1Char('0')));
    return QFileInfo(circuit).isFile() ? circuit : QString();
}

void addSlotValues(
    QList<season::IniValue>& values, int slot, const QString& path, const QString& bigPic, const QString& smallPic)
{
    const QString section = season::slotSection(slot);
    const auto add = [&](const char* key, const QString& value) {
        values << season::IniValue { section, QLatin1String(key), value };
    };
    // An empty path gives an empty info, so the keys below are still written, with empty values.
    const track::TrackInfo info = path.isEmpty() ? track::TrackInfo() : infoBlockOf(path);
    const auto pick
        = [](const auto& list, int i) { return QString::fromLatin1(list[static_cast<size_t>(i) % list.size()]); };
    // Made-up holders for the records the track gives, set in the track's year.
    const int year = info.Year.toInt();
    // Races are two weeks apart from 20 March: slot 3 in 1996 gives 17 April. A year outside 1900
    // to 2099, or text that is not a number, leaves the date invalid, and the date keys are then
    // written empty.
    const QDate raceDay = year >= 1900 && year <= 2099 ? QDate(year, 3, 20).addDays(14 * (slot - 1)) : QDate();
    const bool race = !info.LapRecord.isEmpty();
    const bool qual = !info.LapRecordQualify.isEmpty();
    const QString none;

    add("TPath", path);
    // Tested by path because the converted number would otherwise be written for a slot that has
    // no track.
    add("Laps", path.isEmpty() ? none : QString::number(season::lapsFromTrack(info.Laps)));
    add("Ware", info.Tyre);
    add("Length", info.LengthMeters);
    add("Name", info.Name);
    add("Country", info.Country);
    add("Adjective", adjectiveOf(info.Country));
    add("RTime", info.LapRecord);
    add("QTime", info.LapRecordQualify);
    // Date, driver and team follow the time: without a record time they stay empty, so no holder
    // is named for a record that does not exist.
    add("RDate", race && raceDay.isValid() ? raceDay.toString(Qt::ISODate) : none);
    add("QDate", qual && raceDay.isValid() ? raceDay.addDays(-1).toString(Qt::ISODate) : none);
    add("RDriver", race ? pick(kDrivers, slot * 5 + 1) : none);
    add("QDriver", qual ? pick(kDrivers, slot * 3) : none);
    add("RTeam", race ? pick(kTeams, slot * 5 + 1) : none);
    add("QTeam", qual ? pick(kTeams, slot * 3) : none);
    add("BPic", path.isEmpty() ? none : bigPic);
    add("SPic", path.isEmpty() ? none : smallPic);
}

// One file of the plan: where it goes and how it is made.
struct PlannedFile {
    QString path;
    // Receives the path when it is run, not when it is planned. Whatever else a writer needs it
    // must capture, by value unless the captured object outlives the run.
    std::function<void(const QString&)> write;
};

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    harnix::writeFileAtomically(path, bytes);
}

// Refuses a target that may not be replaced, before anything is written.
void checkTarget(const QString& path)
{
    // Checks run from the target outwards: the target must not be a folder or read-only, and the
    // nearest existing folder above it must really be a folder.
    const QFileInfo info(path);
    if (info.isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("%1 is a folder; the sample installation was not written").arg(path));
    if (harnix::isReadOnlyFile(path))
        throw harnix::RuntimeError(harnix::ErrorCode::PermissionDenied,
            QStringLiteral("%1 is read-only; the sample installation was not written").arg(path));
    // Climbs until something exists and judges only that, since missing folders below it are
    // created later. If a/b/c.dat is planned and only a exists, a is the one checked. The climb
    // ends at the root.
    for (QFileInfo parent(info.absolutePath()); !parent.isRoot(); parent = QFileInfo(parent.absolutePath())) {
        if (parent.exists()) {
            if (!parent.isDir())
                throw harnix::RuntimeError(harnix::ErrorCode::PathNotFound,
                    QStringLiteral("%1 is not a folder; the sample installation was not written")
                        .arg(parent.filePath()));
            break;
        }
    }
}

} // namespace

QStringList SampleInstallation::files() const
{
    // The season is not listed, and tracksWithSetup is left out because its paths are already
    // among the tracks. Optional files appear only if their path was set.
    QStringList out { gp2Exe };
    if (!stateFile.isEmpty())
        out << stateFile;
    out << circuits << tracks << jamFiles << largePictures << smallPictures;
    if (!note.isEmpty())
        out << note;
    return out;
}

const std::array<SampleCircuit, 16>& sampleCalendar()
{
    return kCalendar;
}

const std::array<SampleSetting, 14>& sampleSettings()
{
    return kSettings;
}

bool isSampleInstallation(const QString& dir)
{
    return QFileInfo(QDir(dir).filePath(QString::fromLatin1(kNoteName))).isFile();
}

QString sampleSeasonPath(const QString& dir)
{
    // A relative folder is made absolute here, so the result does not depend on a later change of
    // the working directory.
    return QDir::cleanPath(QDir(dir).absolutePath()) + QLatin1Char('/') + QString::fromLatin1(kSeasonName);
}

QString writeSampleSeason(const QString& dir)
{
    const QString root = QDir::cleanPath(QDir(dir).absolutePath());
    QString path = sampleSeasonPath(root);
    // Once written it is the user's: edited, saved or not, it is never replaced.
    if (QFileInfo::exists(path))
        return path;

    const QString tracks = root + QStringLiteral("/tracks");
    const QStringList large = picturesIn(tracks, QStringLiteral("menu_large_*.bmp"));
    const QStringList small = picturesIn(tracks, QStringLiteral("menu_small_*.bmp"));
    const auto inTurn = [](const QStringList& list, int slot) {
        // Starts again when pictures run out: with four pictures, slot 5 gets the first. The empty
        // check also prevents a remainder by zero.
        return list.isEmpty() ? QString() : list.at((slot - 1) % list.size());
    };
    QList<season::IniValue> values;
    for (int slot = 1; slot <= 16; ++slot)
        addSlotValues(values, slot, seasonTrack(root, slot), inTurn(large, slot), inTurn(small, slot));
    const auto add = [&values](const char* section, const char* key, const QString& value) {
        values << season::IniValue { QLatin1String(section), QLatin1String(key), value };
    };
    add("Misc", "Year", sampleSetting("Misc", "Year"));
    add("Misc", "Quick", QString::number(kSampleQuickRace));
    for (const char* key : { "CWeight", "0as1", "SaveLap", "CCFuel", "Aids", "Point" })
        add("Misc", key, sampleSetting("Misc", key));
    for (const char* key : { "RPower", "QPower", "Grip", "Speed", "NoSpeed", "Weight", "UseTeam" })
        add("Player", key, sampleSetting("Player", key));

    // No season, rather than one whose track paths would not read back.
    for (const season::IniValue& value : std::as_const(values)) {
        // One unsuitable value cancels the whole season: an empty path is returned and no file is
        // created, so callers must be ready for an empty result.
        if (!season::seasonValueProblem(value.value).isEmpty())
            return {};
    }
    // The values are written onto empty contents, so the file holds exactly the list built above,
    // in one write.
    writeWholeFile(path, season::profileWriteAll({}, values));
    return path;
}

SampleInstallation writeSampleInstallation(const QString& dir, const SampleInstallationOptions& options)
{
    // Counts of zero are allowed and simply leave that group out; negative counts and an edition
    // without a lap table are refused before any path is worked out.
    if (game::GP2Info::Laps(options.edition) == 0 || options.sampleTracks < 0 || options.picturesPerSize < 0)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument);
    const QString root = QDir::cleanPath(QDir(dir).absolutePath());
    const bool upper = options.upperCaseNames;
    // Names the game's folder holds in another case are written over, not doubled.
    const auto gamePath
        = [&root, upper](const QString& name) { return game::resolveGamePath(root, upper ? name.toUpper() : name); };

    SampleInstallation result;
    std::vector<PlannedFile> plan;
    const int edition = options.edition;

    result.gp2Exe = gamePath(QStringLiteral("gp2.exe"));
    // The edition is captured by value, as the writer runs only in the last loop.
    plan.push_back({ result.gp2Exe, [edition](const QString& path) { writeGp2Exe(path, edition); } });
    if (options.withStateFile) {
        result.stateFile = gamePath(QStringLiteral("f1gstate.sav"));
        plan.push_back({ result.stateFile, [](const QString& path) { writeWholeFile(path, stateFileBytes()); } });
    }

    QStringList jamNames;
    for (int slot = 1; slot <= 16; ++slot) {
        const TrackPlan track = circuitPlan(slot);
        // Collects the names from all tracks, so that each jam file a track refers to is written
        // as well.
        jamNames << track.jams;
        const QString path = gamePath(QStringLiteral("Circuits/f1ct%1.dat").arg(slot, 2, 10, QLatin1Char('0')));
        result.circuits << path;
        plan.push_back({ path, [track](const QString& p) { writeWholeFile(p, trackFileBytes(track)); } });
    }
    for (int n = 1; n <= options.sampleTracks; ++n) {
        const TrackPlan track = customTrackPlan(n);
        jamNames << track.jams;
        const QString path = root + QStringLiteral("/tracks/sample%1.dat").arg(n, 2, 10, QLatin1Char('0'));
        result.tracks << path;
        if (track.setups)
            result.tracksWithSetup << path;
        plan.push_back({ path, [track](const QString& p) { writeWholeFile(p, trackFileBytes(track)); } });
    }
    // Tracks share the common jam files, and without this the same path would be planned
    // repeatedly with different seeds. The first occurrence is kept, so the seed of a file is its
    // position in the shortened list.
    jamNames.removeDuplicates();
    for (qsizetype i = 0; i < jamNames.size(); ++i) {
        const QString path = gamePath(jamNames.at(i));
        result.jamFiles << path;
        const int seed = static_cast<int>(i);
        plan.push_back({ path, [seed](const QString& p) { writeWholeFile(p, jamFileBytes(seed)); } });
    }
    // k also serves as the picture variant, so the large and the small picture with the same
    // number show the same scene.
    for (int k = 1; k <= options.picturesPerSize; ++k) {
        const QString large = root + QStringLiteral("/tracks/menu_large_%1.bmp").arg(k, 2, 10, QLatin1Char('0'));
        const QString small = root + QStringLiteral("/tracks/menu_small_%1.bmp").arg(k, 2, 10, QLatin1Char('0'));
        result.largePictures << large;
        result.smallPictures << small;
        plan.push_back(
            { large, [k](const QString& p) { writeWholeFile(p, menuPictureBytes(kLargeWidth, kLargeHeight, k)); } });
        plan.push_back(
            { small, [k](const QString& p) { writeWholeFile(p, menuPictureBytes(kSmallWidth, kSmallHeight, k)); } });
    }
    // The season reads the tracks and pictures written before it; one that is there stays as it is.
    if (options.withSeason) {
        result.season = sampleSeasonPath(root);
        // An existing season is not planned at all, so its target is not checked either and a
        // read-only one does not stop the rest.
        if (!QFileInfo::exists(result.season))
            plan.push_back(
                { result.season, [&result, root](const QString&) { result.season = writeSampleSeason(root); } });
    }
    // The note goes last: a folder that holds it holds the whole sample.
    result.note = root + QLatin1Char('/') + QString::fromLatin1(kNoteName);
    plan.push_back({ result.note, [](const QString& p) { writeWholeFile(p, noteText().toLatin1()); } });

    // A separate pass over the whole plan, so a target refused near the end stops the run before
    // the first file is replaced.
    for (const PlannedFile& file : plan)
        checkTarget(file.path);
    for (const PlannedFile& file : plan) {
        const QString parent = QFileInfo(file.path).absolutePath();
        // Succeeds when the folder is already there. An error from here on leaves the files
        // written so far in place; in a new folder the note is then absent, so
        // isSampleInstallation() reports false.
        if (!QDir().mkpath(parent))
            throw harnix::RuntimeError(
                harnix::ErrorCode::PathNotFound, QStringLiteral("Cannot create the folder %1").arg(parent));
        file.write(file.path);
    }
    return result;
}

} // namespace velmora::sample
