/*
 * Merges new settings over those on display: numbers fall back one by one, while non-empty aids
 * replace the old ones whole.
 */
#include "season/misc_settings.h"

namespace velmora::season {

namespace {

constexpr qsizetype kAidCount = 35;

} // namespace

QString aidsShownAfter(const QString& shown, const QString& aids)
{
    if (aids.isEmpty())
        return shown;
    QString result(kAidCount, QLatin1Char('0'));
    // "101" gives 1, 0, 1 and 32 zeros; characters past the 35th are dropped.
    for (qsizetype i = 0; i < kAidCount && i < aids.size(); ++i) {
        if (aids[i] == QLatin1Char('1'))
            result[i] = QLatin1Char('1');
    }
    return result;
}

MiscSettings shownAfter(const MiscSettings& shown, const MiscSettings& settings)
{
    MiscSettings result = settings;
    for (const MiscNumber& number : kMiscNumbers) {
        const int value = settings.*number.value;
        // Both limits count as valid: grip 1000 stays, 1001 yields to the shown value, itself not
        // checked.
        if (value < number.min || value > number.max)
            result.*number.value = shown.*number.value;
    }
    result.aids = aidsShownAfter(shown.aids, settings.aids);
    return result;
}

} // namespace velmora::season
