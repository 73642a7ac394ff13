#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace velmora::game {

// Lap times and record dates as the season and the Track Data tab write them.

// Milliseconds as "m:ss.mmm": minutes without leading zeros (83456 -> "1:23.456").
QString lapTimeText(quint32 ms);

// A time text in milliseconds: whole minutes before the first colon, seconds (with decimals) after it,
// rounded to a whole millisecond, halves to even. std::nullopt when the text holds no colon (the stored
// time is then left alone). RuntimeError 13 when either side is not a number, 6 past 32 bits.
std::optional<quint32> lapTimeMs(const QString& text);

// The record date: days since 1978-01-01 as "yyyy-MM-dd". The stored field is read unsigned, so every
// day count the writer stores (up to 2157-06-06) reads back as the date written.
QString dateText(quint16 days);

// Days from 1978-01-01 to a "yyyy-MM-dd" date; earlier dates give 0. RuntimeError 13 for a text that is
// not a valid date, 6 for a date after 2157-06-06 (65535 days, the most the field holds).
quint16 dateDays(const QString& text);

} // namespace velmora::game
