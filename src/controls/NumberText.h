// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"

#include <cstdint>
#include <optional>

// The text forms of numbers that the readouts and the place values are written in.
// They are locale-independent: digits, an optional leading minus and nothing else.
namespace NumberText {

// "0", "255", "-3": no zero-fill, no separators.
String decimal(std::int64_t value);

// Upper-case hexadecimal, zero-filled to at least minDigits: hex(10, 2) is "0A".
// A negative value is written as its 64-bit two's complement.
String hex(std::int64_t value, int minDigits);

// Fixed-point with the given number of decimals; a value with more integer digits than
// precision is written in the general form instead. fixed(128.0, 19, 0) is "128".
String fixed(double value, int precision, int decimals);

// The shortest text with at most 15 significant digits: "0", "0.5", "1E20".
String general(double value);

// Decimal text (optional sign, digits, no blanks) to a 32-bit integer; nothing when the
// text is not such a number or does not fit.
std::optional<std::int32_t> toInt32(std::u16string_view text);

} // namespace NumberText
