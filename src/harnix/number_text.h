#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace velmora::harnix {

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
std::int64_t roundHalfEven(double value);

// The number a text starts with, so "12 laps" reads as 12: leading blanks skipped, an optional
// sign, digits and one decimal point; "" or "abc" give std::nullopt.
std::optional<double> leadingNumber(const QString& text);

// A text read "as a 16-bit integer": the whole text must be a number (blanks around it allowed),
// rounded halves to even, within -32768..32767; anything else gives std::nullopt.
std::optional<std::int16_t> textToInt16(const QString& text);

// A text that is a number as a whole (blanks around it allowed), finite; anything else, "" included,
// gives std::nullopt.
std::optional<double> textToNumber(const QString& text);

} // namespace velmora::harnix
