// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts that no window is needed for: numbers as the readouts show them,
// captions with their accelerators, the name a desktop gives the program, letters' cases,
// and which face draws a text at a screen's scale.
#include "Caption.h"
#include "Check.h"
#include "Faces.h"
#include "NumberText.h"
#include "String.h"
#include "TApplication.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Both formatters get the same value, so a row shows how they differ. Hex is asked for at least
// two digits: 10 is padded to 0A, while 4096 keeps all four of its digits. A negative number has a
// minus sign in decimal but appears in hex as its 64-bit two's complement, so -1 becomes sixteen
// Fs.
void decimalAndHex(Check &check)
{
    struct Row
    {
        const char *name;
        std::int64_t value;
        const char16_t *decimal;
        const char16_t *hex; // at least two digits
    };
    const Row rows[] = {
        { "zero", 0, u"0", u"00" },
        { "ten needs a leading zero", 10, u"10", u"0A" },
        { "bit 7", 128, u"128", u"80" },
        { "all bits", 255, u"255", u"FF" },
        { "more than two digits", 4096, u"4096", u"1000" },
        { "negative", -1, u"-1", u"FFFFFFFFFFFFFFFF" },
        { "largest", std::numeric_limits<std::int64_t>::max(), u"9223372036854775807",
            u"7FFFFFFFFFFFFFFF" },
    };
    for (const Row &row : rows) {
        check.equal(
            std::string("decimal, ") + row.name, NumberText::decimal(row.value), row.decimal);
        check.equal(std::string("hex, ") + row.name, NumberText::hex(row.value, 2), row.hex);
    }
}

void fixedPoint(Check &check)
{
    // The name and the expected text are owned strings here, not pointers as in the other tables,
    // because the place value rows are put together at run time and a pointer into a temporary
    // would dangle.
    struct Row
    {
        std::string name;
        double value;
        int precision;
        int decimals;
        String expected;
    };
    std::vector<Row> rows;
    // Powers 0 to 7 give 1 to 128. The expected text comes from NumberText::decimal, so these rows
    // hold the two formatters to the same output for a whole place value.
    for (int power = 0; power < 8; ++power) {
        const String text = NumberText::decimal(1 << power);
        rows.push_back({ "place value " + toUtf8(text), double(1 << power), 19, 0, text });
    }
    // The halves are exact in binary, so 2.5 is a true tie, and rounding to even would give 2.
    // Precision limits the digits before the point, not counting the sign: 9.5 has one and keeps
    // its two decimals at precision 1, while 10 and -10 have two and lose theirs. 1e25 has 26
    // digits, more than 19, and changes to an exponent.
    rows.insert(rows.end(),
        {
            { "rounds half away from zero", 2.5, 19, 0, u"3" },
            { "negative half", -2.5, 19, 0, u"-3" },
            { "no negative zero", -0.2, 19, 0, u"0" },
            { "two decimals", 3.14159, 19, 2, u"3.14" },
            { "too many digits for the precision", 1e25, 19, 0, u"1E25" },
            // At the edge: as many integer digits as the precision allows, and one more.
            { "9.5 at precision 1", 9.5, 1, 2, u"9.50" },
            { "10 at precision 1", 10.0, 1, 2, u"10" },
            { "-10 at precision 1", -10.0, 1, 2, u"-10" },
            { "99 at precision 2", 99.0, 2, 1, u"99.0" },
            { "100 at precision 2", 100.0, 2, 1, u"100" },
            { "1000 at precision 3", 1000.0, 3, 1, u"1000" },
        });
    for (const Row &row : rows)
        check.equal("fixed, " + row.name, NumberText::fixed(row.value, row.precision, row.decimals),
            row.expected);
}

void generalFloat(Check &check)
{
    struct Row
    {
        const char *name;
        double value;
        const char16_t *expected;
    };
    // Negative zero compares equal to zero but carries a sign bit, which must not reach the text.
    // Exponents have neither a plus sign nor padding, unlike printf's 1e+20 and 1e-05. A third
    // stops after fifteen threes, although a double can print further digits.
    const Row rows[] = {
        { "zero", 0.0, u"0" },
        { "negative zero", -0.0, u"0" },
        { "one", 1.0, u"1" },
        { "fraction", 0.5, u"0.5" },
        { "fifteen digits at most", 1.0 / 3.0, u"0.333333333333333" },
        { "large", 1e20, u"1E20" },
        { "small", 1e-5, u"1E-5" },
        { "infinite", std::numeric_limits<double>::infinity(), u"INF" },
    };
    for (const Row &row : rows)
        check.equal(
            std::string("general, ") + row.name, NumberText::general(row.value), row.expected);
}

// The conversion is strict: the whole text has to be one integer, with no blanks trimmed and no
// trailing characters ignored. 2147483648 is one above the largest 32-bit value and must come back
// empty instead of wrapping round to a negative number.
void toInt32(Check &check)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        std::optional<std::int32_t> expected;
    };
    const Row rows[] = {
        { "place value", u"128", 128 },
        { "one", u"1", 1 },
        { "negative", u"-42", -42 },
        { "largest", u"2147483647", 2147483647 },
        { "too large", u"2147483648", std::nullopt },
        { "empty", u"", std::nullopt },
        { "blank before", u" 12", std::nullopt },
        { "blank after", u"12 ", std::nullopt },
        { "not a number", u"12a", std::nullopt },
        { "decimal point", u"1.0", std::nullopt },
    };
    for (const Row &row : rows) {
        const std::optional<std::int32_t> value = NumberText::toInt32(row.text);
        // Whether there is a value is compared first, and the numbers only when both sides have
        // one. Reading an empty optional is undefined, and a mismatch has already been reported by
        // then.
        check.equal(
            std::string("toInt32 valid, ") + row.name, value.has_value(), row.expected.has_value());
        if (value && row.expected)
            check.equal(std::string("toInt32, ") + row.name, *value, *row.expected);
    }
}

void captions(Check &check)
{
    struct Row
    {
        const char *name;
        const char16_t *caption;
        const char16_t *plain;
        char16_t accelerator;
        int place; // in the plain caption, -1 where none is marked
    };
    // The place counts in the plain text, not in the caption. In "A&&B&c" the doubled sign shrinks
    // to one at place 1, B is at 2 and the marked c at 3, though c is at 5 in the caption. A later
    // mark is still taken out of the plain text, but does not replace the first one. A sign at the
    // very end has no letter to mark and stays visible.
    const Row rows[] = {
        { "marked letter", u"S&chließen", u"Schließen", u'c', 1 },
        { "marked first", u"&Nein", u"Nein", u'N', 0 },
        { "none", u"RESET", u"RESET", 0, -1 },
        { "doubled ampersand is one", u"A&&B", u"A&B", 0, -1 },
        { "doubled, then a mark", u"A&&B&c", u"A&Bc", u'c', 3 },
        { "first mark counts", u"&a&b", u"ab", u'a', 0 },
        { "ampersand at the end", u"AB&", u"AB&", 0, -1 },
        { "umlaut marked", u"&Ändern", u"Ändern", u'Ä', 0 },
    };
    for (const Row &row : rows) {
        check.equal(
            std::string("plain caption, ") + row.name, Caption::plain(row.caption), row.plain);
        check.equal(std::string("accelerator, ") + row.name, int(Caption::accelerator(row.caption)),
            int(row.accelerator));
        // npos is turned into -1 so that the table can hold the place as an ordinary int.
        const std::size_t place = Caption::acceleratorPlace(row.caption);
        check.equal(std::string("accelerator's place, ") + row.name,
            place == std::u16string_view::npos ? -1 : int(place), row.place);
    }
}

void spelling(Check &check)
{
    // Blanks go between characters and not round them, so a single digit and the empty text come
    // back unchanged.
    const std::pair<const char16_t *, const char16_t *> rows[] = {
        { u"80", u"8 0" },
        { u"0A", u"0 A" },
        { u"FFFF", u"F F F F" },
        { u"0", u"0" },
        { u"", u"" },
    };
    for (const auto &[text, spelled] : rows)
        check.equal("spelled out, " + toUtf8(text), spelledOut(text), spelled);
}

void taskbarNames(Check &check)
{
    struct Row
    {
        const char *name;
        const char16_t *programFile;
        const char16_t *expected;
    };
    // The folder goes first, then everything from the first full stop, so "Byte.Trainer.bin"
    // leaves "Byte". The first letter keeps its case and the rest is lowered: "kAlVoRaNz" starts
    // with a small k afterwards too. The umlaut, Greek and Cyrillic rows need lowering beyond
    // ASCII. The backslash row is limited to Windows, as elsewhere a backslash may be part of a
    // file name.
    const Row rows[] = {
        { "installed", u"/usr/bin/kalvoranz", u"kalvoranz" },
        { "upper case", u"/opt/tools/KALVORANZ.EXE", u"Kalvoranz" },
        { "rest lowered", u"kAlVoRaNz", u"kalvoranz" },
        { "cut at the first full stop", u"/tmp/Byte.Trainer.bin", u"Byte" },
        { "umlaut", u"/x/ÄBC.Ü", u"Äbc" },
        { "Greek", u"/x/ΑΒΓ", u"Αβγ" },
        { "Cyrillic", u"/x/ЖЁЛ", u"Жёл" },
        { "empty", u"", u"" },
#ifdef _WIN32
        { "Windows folder", u"C:\\Programme\\Kalvoranz\\KALVORANZ.EXE", u"Kalvoranz" },
#endif
    };
    for (const Row &row : rows)
        check.equal(std::string("taskbar name, ") + row.name,
            TApplication::taskbarName(row.programFile), row.expected);
}

} // namespace

// The letter of an accelerator as its key is labelled ("Alt+C").
void upperCase(Check &check)
{
    // These letters rule out a fixed distance between the cases: ж is 32 above its capital, ё is
    // 80 above and ł is 1 above, while the capital of ÿ lies outside Latin-1 altogether. The
    // division sign stands among the small letters of Latin-1, and subtracting 32 would turn it
    // into a multiplication sign. The sharp s stays, as the mapping yields one character.
    const std::pair<char16_t, char16_t> rows[] = { { u'c', u'C' }, { u'C', u'C' }, { u'ä', u'Ä' },
        { u'ß', u'ß' }, { u'ÿ', u'Ÿ' }, { u'ł', u'Ł' }, { u'ж', u'Ж' }, { u'ё', u'Ё' },
        { u'ς', u'Σ' }, { u'1', u'1' }, { u'÷', u'÷' } };
    for (const auto &[letter, upper] : rows) {
        check.equal("upper case of " + toUtf8(String(1, letter)), toUpper(letter), upper);
        // The way back is tried only where the letter changed, since 'C' would come back as 'c'.
        // Final sigma is left out because its capital lowers to the ordinary sigma.
        if (letter != upper && letter != u'ς')
            check.equal("and back: " + toUtf8(String(1, letter)), toLower(upper), letter);
    }
}

// The bitmaps draw the sans-serif face at a scale of 1 only; elsewhere a stand-in does, made
// smaller only where it would run more than 5 % wider than they do: 350 pixels for the
// sample at 11 pixels, regular.
void faces(Check &check)
{
    const TFont sans;
    // The other two fonts differ from the default in one property each, the name or the slant, and
    // either is enough to put a font outside what the bitmaps cover.
    TFont mono = sans;
    mono.name = u"Courier New";
    TFont italic = sans;
    italic.italic = true;
    check.equal("the bitmaps at 1", Faces::standInServes(sans, 1.0), false);
    check.equal("the stand-in at 1.25", Faces::standInServes(sans, 1.25), true);
    check.equal("the stand-in at 2", Faces::standInServes(sans, 2.0), true);
    check.equal("an outline face serves itself", Faces::standInServes(mono, 2.0), false);
    struct Row
    {
        const char *name;
        TFont font;
        double scale, height, sample, fitted;
    };
    // The bitmaps' width is 350 times the scale, so 700 at a scale of 2, with a limit of 735. A
    // sample of 728.8 passes, but 770 does not, and the height becomes 22 × 700 / 770 = 20. The
    // limit itself still passes: at 1.25 it is 437.5 × 1.05 = 459.375. At 1.5, 630 is 1.2 times
    // 525, and 16.5 / 1.2 = 13.75.
    const Row rows[] = {
        { "as wide as the bitmaps", sans, 2, 22, 700, 22 },
        { "4 % wider, as Liberation Sans", sans, 2, 22, 728.8, 22 },
        { "5 % wider", sans, 1.25, 13.75, 459.375, 13.75 },
        { "10 % wider: to the bitmaps' width", sans, 2, 22, 770, 20 },
        { "at 1.5, 20 % wider", sans, 1.5, 16.5, 630, 13.75 },
        { "narrower: never larger", sans, 2, 22, 600, 22 },
        { "a face the bitmaps do not draw", mono, 2, 22, 900, 22 },
        { "italic, which the bitmaps do not draw", italic, 2, 22, 900, 22 },
    };
    for (const Row &row : rows) {
        const double fitted = Faces::fittedHeight(row.font, row.scale, row.height, row.sample);
        // Heights that went through a division may miss the decimal value by a rounding error, so
        // they are compared within a small tolerance.
        check.equal(std::string("fitted, ") + row.name,
            std::abs(fitted - row.fitted) < 1e-9, true);
    }
}

int main()
{
    Check check("tst_text");
    decimalAndHex(check);
    fixedPoint(check);
    generalFloat(check);
    toInt32(check);
    captions(check);
    spelling(check);
    taskbarNames(check);
    upperCase(check);
    faces(check);
    return check.result() ? 1 : 0;
}
