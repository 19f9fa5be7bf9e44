// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Writes integers and floating-point values as text and reads decimal text back into a 32-bit
// integer. The formatting functions build plain ASCII in a local buffer or string and pass it
// through this helper, which turns each char into one char16_t; that works because digits, signs
// and letters are all ASCII. fixed falls back on general for values it cannot lay out, and general
// also spells NaN and the infinities. No state is kept between calls.
String widened(std::string_view ascii)
{
    return String(ascii.begin(), ascii.end());
}

} // namespace

namespace NumberText {

String decimal(std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return widened({ digits, std::size_t(end - digits) });
}

String hex(std::int64_t value, int minDigits)
{
    char digits[24];
    const auto end
        = std::to_chars(std::begin(digits), std::end(digits), static_cast<std::uint64_t>(value), 16)
              .ptr;
    String text = widened({ digits, std::size_t(end - digits) });
    for (char16_t &c : text) {
        if (c >= u'a' && c <= u'f')
            c = char16_t(c - u'a' + u'A');
    }
    // Zeros go in front only where the text is too short: 10 with minDigits 2 gives "A", then
    // "0A", while longer text is never cut.
    if (int(text.size()) < minDigits)
        text.insert(0, std::size_t(minDigits) - text.size(), u'0');
    return text;
}

String fixed(double value, int precision, int decimals)
{
    if (!std::isfinite(value) || std::abs(value) >= std::pow(10.0, precision))
        return general(value);
    // Half-way cases round away from zero, as a learner would write them by hand.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    char digits[400];
    // A small negative such as -0.4 with no decimals rounds to -0.0, which would print as "-0";
    // the plain 0.0 in its place gives "0".
    const int length
        = std::snprintf(digits, sizeof digits, "%.*f", decimals, rounded == 0.0 ? 0.0 : rounded);
    return widened({ digits, std::size_t(length) });
}

String general(double value)
{
    if (std::isnan(value))
        return u"NAN";
    if (std::isinf(value))
        return value > 0 ? u"INF" : u"-INF";
    if (value == 0.0)
        return u"0";
    char digits[40];
    const int length = std::snprintf(digits, sizeof digits, "%.15G", value);
    std::string text(digits, std::size_t(length));
    // The C library writes "1E+20" and "1E-05"; the exponent here carries no plus sign and no
    // zero-fill.
    const std::size_t e = text.find('E');
    if (e != std::string::npos) {
        // atoi takes the sign and skips the zero-fill, so "+20" becomes 20 and "-05" becomes -5,
        // giving "1E20" and "1E-5".
        const int exponent = std::atoi(text.c_str() + e + 1);
        text = text.substr(0, e) + 'E' + std::to_string(exponent);
    }
    return widened(text);
}

std::optional<std::int32_t> toInt32(std::u16string_view text)
{
    std::string ascii;
    for (const char16_t c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'-' && c != u'+')
            return std::nullopt;
        ascii += char(c);
    }
    // from_chars takes no plus sign; a sign after the first character is not a number.
    const std::size_t start = !ascii.empty() && ascii.front() == '+' ? 1 : 0;
    std::int32_t value = 0;
    const auto [end, error]
        = std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), value);
    // The end check refuses text such as "5-3", where parsing stops at the second sign. The last
    // condition refuses "+-5", which would otherwise be read as -5 once the plus is skipped.
    if (error != std::errc() || end != ascii.data() + ascii.size() || start == ascii.size()
        || (start == 1 && ascii.size() > 1 && ascii[1] == '-'))
        return std::nullopt;
    return value;
}

} // namespace NumberText
