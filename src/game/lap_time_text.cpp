/*
 * Converts lap times between milliseconds and `m:ss.mmm`, and record dates between a 16-bit day
 * count and `yyyy-MM-dd`. Lap times are parsed in integers alone: lapTimeMs splits at the first
 * colon, hands the left part to parseMinutes and the right to parseSecondsAsMs, and adds the two
 * in 64 bits before checking that the sum fits 32. Malformed numbers and dates raise TypeMismatch,
 * values too large Overflow.
 */
#include "game/lap_time_text.h"

#include "harnix/runtime_error.h"

#include <QDate>
#include <QRegularExpression>

namespace velmora::game {

namespace {

const QDate kBaseDate(1978, 1, 1);

// QChar::isDigit would also take digits of other scripts, which the `- u'0'` arithmetic below
// cannot convert.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whole minutes: digits only, blanks around allowed.
quint64 parseMinutes(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
    quint64 value = 0;
    for (QChar c : t) {
        if (!isAsciiDigit(c))
            throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
        value = value * 10 + static_cast<quint64>(c.unicode() - u'0');
        // Checked after each digit: value is at most 0xFFFFFFFF before the next one, so the 64-bit
        // product cannot wrap however long the text is.
        if (value > 0xFFFFFFFFull)
            throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    }
    return value;
}

// Seconds with decimals, in whole milliseconds. Worked out digit by digit so that "23.456" is exactly
// 23456 and a half millisecond goes to even, with no binary rounding in between.
quint64 parseSecondsAsMs(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
    quint64 ms = 0;
    for (QChar c : whole) {
        if (!isAsciiDigit(c))
            throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
        ms = ms * 10 + static_cast<quint64>(c.unicode() - u'0');
        if (ms > 0xFFFFFFFFull)
            throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    }
    ms *= 1000;
    quint64 scale = 100;
    bool half = false;
    bool aboveHalf = false;
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        const QChar c = fraction[i];
        if (!isAsciiDigit(c))
            throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
        const int digit = c.unicode() - u'0';
        // The first three decimals count 100, 10 and 1 ms; a missing one adds nothing, so `.5`
        // gives 500.
        if (i < 3) {
            ms += static_cast<quint64>(digit) * scale;
            scale /= 10;
        } else if (i == 3) {
            half = digit == 5;
            aboveHalf = digit > 5;
        } else if (digit != 0 && half) {
            aboveHalf = true;
        }
    }
    // The fourth decimal decides the rounding, and later ones matter only after a 5: `1.0005`
    // stays at 1000, `1.0015` goes from 1001 to 1002, and `1.00051` is past the half and gives
    // 1001.
    if (aboveHalf || (half && (ms % 2) == 1))
        ++ms;
    return ms;
}

} // namespace

QString lapTimeText(quint32 ms)
{
    const quint32 minutes = ms / 60000;
    const quint32 seconds = (ms % 60000) / 1000;
    const quint32 thousandths = ms % 1000;
    return QStringLiteral("%1:%2.%3")
        .arg(minutes)
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(thousandths, 3, 10, QLatin1Char('0'));
}

std::optional<quint32> lapTimeMs(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    // Seconds are not limited to 59: `1:75` gives 60000 + 75000 = 135000, which lapTimeText writes
    // as `2:15.000`.
    const quint64 total = parseMinutes(text.left(colon)) * 60000 + parseSecondsAsMs(text.mid(colon + 1));
    if (total > 0xFFFFFFFFull)
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    return static_cast<quint32>(total);
}

QString dateText(quint16 days)
{
    return kBaseDate.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

quint16 dateDays(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
    // The pattern takes one-digit months and days, as in `1994-3-7`; isValid then refuses dates
    // that do not exist, such as `1994-02-30`.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
    const qint64 days = kBaseDate.daysTo(date);
    if (days < 0)
        return 0;
    if (days > 0xFFFF)
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    return static_cast<quint16>(days);
}

} // namespace velmora::game
