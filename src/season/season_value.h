#pragma once

#include <QString>
#include <QStringView>

namespace velmora::season {

// A season is Windows-1252 text whose values read back at most 254 characters: a value with a
// character that has no Windows-1252 byte would come back as "?", a longer one cut. Either would
// point a slot at a file that is not there, so such a value is refused before it is written.
inline constexpr qsizetype kSeasonValueLength = 254;

// Why a season cannot hold `value`, in words ("" when it can): the characters it cannot store,
// listed, or its length against the limit.
QString seasonValueProblem(QStringView value);

// RuntimeError 380 "Invalid property value" naming `what` (the file, slot or key the value is
// for) and the cause when a season cannot hold `value`. The error's subject is `what`.
void requireSeasonValue(const QString& value, const QString& what);

} // namespace velmora::season
