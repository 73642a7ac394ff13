#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"
#include "season/foreign_season.h"
#include "season/profile.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The input repeated to fill a file of the format's length, so that short inputs reach every record.
QByteArray image(const QByteArray& input, qsizetype size)
{
    if (input.isEmpty())
        return QByteArray(size, '\0');
    QByteArray out;
    out.reserve(size);
    while (out.size() < size)
        out += input.left(size - out.size());
    return out;
}

QByteArray sectionOf(std::size_t slot)
{
    return "Track " + QByteArray::number(static_cast<int>(slot + 1));
}

// Every slot yields only the format's keys, in its order, and none longer than its field.
void checkKeys(const velmora::season::ForeignSeason& season, const QStringList& order, const QList<int>& widths)
{
    for (const velmora::season::ForeignSlot& slot : season) {
        qsizetype next = 0;
        for (const velmora::season::ForeignValue& v : slot) {
            const qsizetype at = order.indexOf(v.key, next);
            if (at < 0 || v.value.size() > widths.at(at))
                __builtin_trap();
            next = at + 1;
        }
    }
}

// What a converter writes into an empty target: "[Track 1]", then each slot that has values under
// its own section (the first is there already), one "key=value" line per value, a line break
// inside a value turned into a blank.
QByteArray freshProfile(const velmora::season::ForeignSeason& season)
{
    QByteArray out = "[Track 1]\r\n";
    for (std::size_t s = 0; s < season.size(); ++s) {
        if (s > 0 && !season[s].isEmpty())
            out += '[' + sectionOf(s) + "]\r\n";
        for (const velmora::season::ForeignValue& v : season[s]) {
            QByteArray value = velmora::harnix::toWindows1252(v.value);
            value.replace('\r', ' ');
            value.replace('\n', ' ');
            out += velmora::harnix::toWindows1252(v.key);
            out += '=';
            out += value;
            out += "\r\n";
        }
    }
    return out;
}

// Written into an empty target, the season comes out as freshProfile says. Into a target that
// already holds `existing`, the first two values of its first two slots come out as profileWrite
// gives them one by one (a few values reach every rule and keep the run short), and read back.
void checkWritten(const velmora::season::ForeignSeason& season, const QByteArray& existing)
{
    if (velmora::season::foreignSeasonProfile(season) != freshProfile(season))
        __builtin_trap();

    velmora::season::ForeignSeason firstValues;
    QByteArray oneByOne = existing.isEmpty() ? QByteArray("[Track 1]\r\n") : existing;
    for (std::size_t s = 0; s < 2; ++s) {
        firstValues[s] = season[s].first(std::min<qsizetype>(season[s].size(), 2));
        for (const velmora::season::ForeignValue& v : firstValues[s])
            oneByOne = velmora::season::profileWrite(
                oneByOne, sectionOf(s), velmora::harnix::toWindows1252(v.key), velmora::harnix::toWindows1252(v.value));
    }
    if (velmora::season::foreignSeasonProfile(firstValues, existing) != oneByOne)
        __builtin_trap();
    for (std::size_t s = 0; s < 2; ++s) {
        for (const velmora::season::ForeignValue& v : firstValues[s]) {
            bool found = false;
            velmora::season::profileLookup(oneByOne, sectionOf(s), velmora::harnix::toWindows1252(v.key), &found);
            if (!found)
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const velmora::season::ForeignSeason seasons[] = {
            velmora::season::readSeason14336(image(input, velmora::season::kSeason14336Size)),
            velmora::season::readSeason14288(image(input, velmora::season::kSeason14288Size)),
            velmora::season::readSeason9826(image(input, velmora::season::kSeason9826Size)),
        };
        checkKeys(seasons[0], { "TPath", "Name", "Country", "Adjective", "Length", "Laps", "Ware", "BPic", "SPic" },
            { 255, 26, 53, 26, 5, 3, 5, 255, 255 });
        checkKeys(seasons[1], { "Adjective", "Country", "Laps", "Name", "SPic", "BPic", "TPath", "Length" },
            { 20, 20, 3, 30, 200, 200, 200, 4 });
        checkKeys(seasons[2], { "Name", "Country", "Adjective", "Laps", "Ware", "SPic", "BPic", "TPath", "Length" },
            { 22, 22, 22, 3, 5, 100, 100, 100, 4 });
        // Writing costs more than reading: one format's season a run, picked by the input's length,
        // with the input doubling as the target's earlier content.
        checkWritten(seasons[size % 3], input);
        (void)velmora::season::readForeignSeason(input);
    } catch (const velmora::harnix::RuntimeError&) {
        // Only an input of another length may be refused, and only by readForeignSeason.
        if (velmora::season::isForeignSeasonSize(input.size()))
            __builtin_trap();
    }
    return 0;
}
