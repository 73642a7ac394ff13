/*
 * Checks season numbers against the ranges the game can store and words the refusals. Each limit
 * is a row naming the season key, its description, its unit and its bounds; outOfRange() tests a
 * value against a row, and the text functions turn a miss into a sentence. Refusals gathers these
 * sentences, so that the user sees all of them in one error, thrown once the checks are done.
 */
#include "workflow/export_limits.h"

#include "game/exe_tables.h"
#include "harnix/number_text.h"
#include "harnix/runtime_error.h"
#include "season/profile.h"

#include <cmath>
#include <limits>
#include <optional>

namespace velmora::workflow {

namespace {

constexpr double kInt16Min = std::numeric_limits<qint16>::min();
constexpr double kInt16Max = std::numeric_limits<qint16>::max();

// The pit speed bounds solve base + scale * speed for the ends of a 32-bit integer. Rounding the
// low one up and the high one down keeps both whole-number bounds inside what fits.
const NumberLimits kExeSettings[] = {
    { "Player", "QPower", "the player's qualifying power", "", kInt16Min, kInt16Max },
    { "Player", "RPower", "the player's race power", "", kInt16Min, kInt16Max },
    { "Player", "Grip", "the player's grip", "", kInt16Min, kInt16Max },
    { "Player", "Weight", "the player's car weight", " lb", kInt16Min, kInt16Max },
    { "Misc", "CWeight", "the car weight of all cars", " lb", kInt16Min, kInt16Max },
    { "Player", "Speed", "the pit lane speed limit", " mph",
        std::ceil((double(std::numeric_limits<qint32>::min()) - game::kPitSpeedBase) / game::kPitSpeedScale),
        std::floor((double(std::numeric_limits<qint32>::max()) - game::kPitSpeedBase) / game::kPitSpeedScale) },
};

// It goes into the state file, the rest into gp2.exe.
const NumberLimits kQuickRace { "Misc", "Quick", "the quick race length", "%", 1, 100 };

} // namespace

// Testing the low bound is enough: when it is not negative, the high one is not either.
QString rangeText(const QString& low, const QString& high, const QString& unit)
{
    return low.startsWith(QLatin1Char('-')) ? low + QStringLiteral(" to ") + high + unit
                                            : low + QStringLiteral("\u2013") + high + unit;
}

// Prints the bounds without decimals or an exponent, so a row's bounds should be whole numbers.
QString rangeText(const NumberLimits& limits)
{
    return rangeText(
        QString::number(limits.low, 'f', 0), QString::number(limits.high, 'f', 0), QLatin1String(limits.unit));
}

// Both bounds are allowed values: for the quick race length 1 and 100 pass, 0 and 101 do not.
bool outOfRange(const QString& text, const NumberLimits& limits)
{
    const std::optional<double> number = harnix::textToNumber(text);
    return number && (*number < limits.low || *number > limits.high);
}

QString seasonKeySubject(const QString& section, const QString& key, const QString& seasonName)
{
    const QString season = seasonName.isEmpty() ? QStringLiteral("the season") : seasonName;
    return QStringLiteral("%1 in [%2] of %3").arg(key, section, season);
}

QString outOfRangeSentence(
    const QString& whose, const QString& what, const QString& shown, const QString& range, const QString& subject)
{
    QString sentence
        = QStringLiteral("%1%2 %3 is out of range; the export takes %4 (%5).").arg(whose, what, shown, range, subject);
    // Without a slot prefix the sentence opens with the description, so "the player's grip"
    // becomes "The player's grip".
    sentence[0] = sentence.at(0).toUpper();
    return sentence;
}

// The first subject given is kept, so the order of the checks decides which key the error is
// about.
void Refusals::add(const QString& sentence, const QString& subject)
{
    sentences << sentence;
    if (firstSubject.isEmpty())
        firstSubject = subject;
}

void Refusals::throwIfAny() const
{
    if (!sentences.isEmpty())
        throw harnix::RuntimeError(
            harnix::ErrorCode::Overflow, sentences.join(QLatin1Char(' ')) + QStringLiteral(" Nothing was exported."))
            .about(firstSubject);
}

void refuseSettingsOutOfRange(
    Refusals& refusals, const QString& season, const QString& seasonName, bool withExe, bool withState)
{
    // A quick race length of 120 gives "The quick race length 120% is out of range; the export
    // takes 1–100% (Quick in [Misc] of s.vls)."
    const auto check = [&](const NumberLimits& limits) {
        const QString section = QLatin1String(limits.section);
        const QString key = QLatin1String(limits.key);
        const QString text = season::GetIniValue(section, key, season).trimmed();
        if (!outOfRange(text, limits))
            return;
        const QString subject = seasonKeySubject(section, key, seasonName);
        refusals.add(outOfRangeSentence(
                         {}, QLatin1String(limits.what), text + QLatin1String(limits.unit), rangeText(limits), subject),
            subject);
    };
    if (withState)
        check(kQuickRace);
    if (withExe) {
        for (const NumberLimits& limits : kExeSettings)
            check(limits);
    }
}

} // namespace velmora::workflow
