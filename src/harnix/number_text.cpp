/*
 * Converts text to numbers and rounds them. leadingNumber accepts a number followed by other text,
 * while textToInt16 and textToNumber need the whole trimmed text to be one; failure is an empty
 * optional, so zero stays a valid result.
 */
#include "harnix/number_text.h"

#include <cmath>

namespace velmora::harnix {

std::int64_t roundHalfEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value)); // default rounding mode is to nearest, ties to even
}

std::optional<double> leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString number;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        number += t[i++];
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit also accepts digits of other scripts, hence the ASCII test.
        if (c.isDigit() && c.unicode() < 0x80) {
            digits = true;
            number += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            // A second point or an exponent ends the number: "1.5.2" gives 1.5 and "1e5" gives 1.
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    return number.toDouble();
}

std::optional<std::int16_t> textToInt16(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const std::int64_t rounded = roundHalfEven(value);
    // The range is tested after rounding, so 32767.4 passes as 32767 while 32767.5 becomes 32768
    // and is refused.
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<double> textToNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace velmora::harnix
