// SPDX-License-Identifier: GPL-3.0-or-later
#include "String.h"

namespace {

// Converts between UTF-8 and UTF-16 one code point at a time, and maps case and spells text out
// one UTF-16 unit at a time. Both converters decode to a char32_t, put Replacement in place of
// malformed input and pass the result to an append helper. The helpers check nothing themselves,
// so validation has to come first.
constexpr char32_t Replacement = 0xFFFD;

void appendUtf16(String &text, char32_t c)
{
    if (c < 0x10000) {
        text += char16_t(c);
        return;
    }
    // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, then D83D DE00.
    c -= 0x10000;
    text += char16_t(0xD800 + (c >> 10));
    text += char16_t(0xDC00 + (c & 0x3FF));
}

void appendUtf8(std::string &text, char32_t c)
{
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3F));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
}

} // namespace

String fromUtf8(std::string_view utf8)
{
    String text;
    // Enough for any input, as no sequence gives more UTF-16 units than it has bytes.
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Length 0 marks a byte that cannot begin a sequence, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1
            : lead >> 5 == 0x6         ? 2
            : lead >> 4 == 0xE         ? 3
            : lead >> 3 == 0x1E        ? 4
                                       : 0;
        char32_t c = length == 1 ? lead
            : length == 2        ? lead & 0x1F
            : length == 3        ? lead & 0x0F
                                 : lead & 0x07;
        // Rejects a sequence cut off by the end of the text before its missing bytes are read.
        bool valid = length > 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        valid = valid && c >= smallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        appendUtf16(text, valid ? c : Replacement);
        // A bad sequence gives up only its first byte, so C0 80 yields two replacements, and in E2
        // 41 the letter A survives.
        i += valid ? length : 1;
    }
    return text;
}

std::string toUtf8(std::u16string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate counts only with a low one right after it; ++i consumes that one, so
        // the loop does not meet it again as unpaired.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = Replacement;
        appendUtf8(utf8, c);
    }
    return utf8;
}

char16_t toLower(char16_t c)
{
    const auto between = [c](char16_t first, char16_t last) { return c >= first && c <= last; };
    if (between(u'A', u'Z') || (between(0xC0, 0xDE) && c != 0xD7) || between(0x391, 0x3AB)
        || between(0x410, 0x42F))
        return char16_t(c + 0x20);
    if (between(0x400, 0x40F))
        return char16_t(c + 0x50);
    // Latin Extended-A pairs its letters, capital first, on even or odd code points.
    if ((between(0x100, 0x137) || between(0x14A, 0x177)) && c % 2 == 0)
        return char16_t(c + 1);
    // Here the capitals are odd: 0x139 pairs with 0x13A.
    if ((between(0x139, 0x148) || between(0x179, 0x17E)) && c % 2 == 1)
        return char16_t(c + 1);
    if (c == 0x178)
        return 0xFF;
    return c;
}

char16_t toUpper(char16_t c)
{
    const auto between = [c](char16_t first, char16_t last) { return c >= first && c <= last; };
    // Has to come before the Greek range, which would turn 0x3C2 into 0x3A2, an unassigned code
    // point.
    if (c == 0x3C2) // the final sigma
        return 0x3A3;
    if (between(u'a', u'z') || (between(0xE0, 0xFE) && c != 0xF7) || between(0x3B1, 0x3CB)
        || between(0x430, 0x44F))
        return char16_t(c - 0x20);
    if (between(0x450, 0x45F))
        return char16_t(c - 0x50);
    if ((between(0x100, 0x137) || between(0x14A, 0x177)) && c % 2 == 1)
        return char16_t(c - 1);
    if ((between(0x139, 0x148) || between(0x179, 0x17E)) && c % 2 == 0)
        return char16_t(c - 1);
    if (c == 0xFF)
        return 0x178;
    return c;
}

String spelledOut(std::u16string_view text)
{
    String spelled;
    for (const char16_t c : text) {
        // Empty only before the first character, so no blank leads or trails.
        if (!spelled.empty())
            spelled += u' ';
        spelled += c;
    }
    return spelled;
}
