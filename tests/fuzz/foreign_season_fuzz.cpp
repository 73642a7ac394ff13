#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"
#include "namespaces.h"
#include "season/profile.h"
#include "track/foreign_season.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace velmora::test;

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

// Every slot yields only the format's keys, in its order, and none longer than its field; the
// values written into a season read back as one line each.
void check(const ForeignSeason& season, const QStringList& order, const QList<int>& widths)
{
    QByteArray profile = "[Track 1]\r\n";
    for (std::size_t s = 0; s < season.size(); ++s) {
        qsizetype next = 0;
        const QByteArray section = "Track " + QByteArray::number(static_cast<int>(s + 1));
        for (const ForeignValue& v : season[s]) {
            const qsizetype at = order.indexOf(v.key, next);
            if (at < 0 || v.value.size() > widths.at(at))
                __builtin_trap();
            next = at + 1;
            profile = profileWrite(profile, section, toWindows1252(v.key), toWindows1252(v.value));
        }
        for (const ForeignValue& v : season[s]) {
            bool found = false;
            profileLookup(profile, section, toWindows1252(v.key), &found);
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
        check(readSeason14336(image(input, kSeason14336Size)),
            { "TPath", "Name", "Country", "Adjective", "Length", "Laps", "Ware", "BPic", "SPic" },
            { 255, 26, 53, 26, 5, 3, 5, 255, 255 });
        check(readSeason14288(image(input, kSeason14288Size)),
            { "Adjective", "Country", "Laps", "Name", "SPic", "BPic", "TPath", "Length" },
            { 20, 20, 3, 30, 200, 200, 200, 4 });
        check(readSeason9826(image(input, kSeason9826Size)),
            { "Name", "Country", "Adjective", "Laps", "Ware", "SPic", "BPic", "TPath", "Length" },
            { 22, 22, 22, 3, 5, 100, 100, 100, 4 });
        (void)readForeignSeason(input);
    } catch (const RuntimeError&) {
        // Only an input of another length may be refused, and only by readForeignSeason.
        if (isForeignSeasonSize(input.size()))
            __builtin_trap();
    }
    return 0;
}
