#include "season/season_value.h"

#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QStringList>

namespace velmora::season {

QString seasonValueProblem(QStringView value)
{
    const QString outside = harnix::charactersOutsideWindows1252(value);
    if (!outside.isEmpty()) {
        QStringList listed;
        for (qsizetype i = 0; i < outside.size(); ++i) {
            // A character beyond the 16-bit range is a pair of units: list it whole.
            const qsizetype units = outside.at(i).isHighSurrogate() && i + 1 < outside.size() ? 2 : 1;
            listed << QLatin1Char('"') + outside.mid(i, units) + QLatin1Char('"');
            i += units - 1;
        }
        return QStringLiteral("a season cannot store %1 (its text is Windows-1252)")
            .arg(listed.join(QStringLiteral(", ")));
    }
    // The reader drops the blanks around a value before it counts.
    const qsizetype length = harnix::toWindows1252(value).trimmed().size();
    if (length > kSeasonValueLength)
        return QStringLiteral("it is %1 characters long; a season reads back at most %2")
            .arg(length)
            .arg(kSeasonValueLength);
    return {};
}

void requireSeasonValue(const QString& value, const QString& what)
{
    const QString problem = seasonValueProblem(value);
    if (problem.isEmpty())
        return;
    // 380 rather than 5: nothing is wrong with the call, the value is one the season cannot take.
    const QString text = harnix::standardErrorDescription(static_cast<int>(harnix::ErrorCode::InvalidPropertyValue));
    throw harnix::RuntimeError(
        harnix::ErrorCode::InvalidPropertyValue, text + QStringLiteral(": ") + what + QStringLiteral(": ") + problem)
        .about(what);
}

} // namespace velmora::season
