// SPDX-License-Identifier: GPL-3.0-or-later
#include "Json.h"

#include <cstdint>

// Reads JSON text by recursive descent into Json values, which then answer typed lookups with
// fallbacks instead of errors. m_at is the one read position all the parsing methods share and
// move forward. A method that fails records a message and returns false, and its callers return at
// once, so the first message and its offset survive until document() reports them. A parser serves
// one text, as nothing resets its position.
class JsonParser
{
public:
    explicit JsonParser(std::string_view text)
        : m_text(text)
    {
    }

    std::optional<Json> document(String *error)
    {
        Json json;
        // The document is exactly one value: blanks may follow it, but anything else is an error.
        // The offset in the message counts bytes from 0 and is where reading stopped, which can be
        // just past the offending character.
        if (value(json, 0)) {
            skipBlanks();
            if (m_at == m_text.size())
                return json;
            m_error = "text after the document";
        }
        if (error)
            *error = fromUtf8(m_error + " at offset " + std::to_string(m_at));
        return std::nullopt;
    }

private:
    // Deeper nesting than a layout ever needs is refused rather than followed.
    static constexpr int MaxDepth = 32;

    bool fail(const char *message)
    {
        m_error = message;
        return false;
    }

    void skipBlanks()
    {
        while (m_at < m_text.size()
            && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n'
                || m_text[m_at] == '\r'))
            ++m_at;
    }

    bool take(char c)
    {
        // Blanks are skipped even when c does not follow, which is harmless between tokens. Inside
        // a string it would lose text, so string() reads its characters itself.
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool word(std::string_view w)
    {
        // substr() shortens the piece at the end of the text, so a cut-off "tru" simply does not
        // match. What follows the word is not looked at: in "truex" the x fails in the caller.
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }

    bool value(Json &json, int depth)
    {
        // The document itself is at depth 0 and each object or array adds one. A value at depth 32
        // is still read, one at 33 is refused, which bounds the recursion.
        if (depth > MaxDepth)
            return fail("nested too deeply");
        skipBlanks();
        if (m_at >= m_text.size())
            return fail("unexpected end");
        const char c = m_text[m_at];
        if (c == '{')
            return object(json, depth);
        if (c == '[')
            return array(json, depth);
        if (c == '"') {
            String s;
            if (!string(s))
                return false;
            json.m_value = std::move(s);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return number(json);
        if (word("true")) {
            json.m_value = true;
            return true;
        }
        if (word("false")) {
            json.m_value = false;
            return true;
        }
        if (word("null")) {
            json.m_value = nullptr;
            return true;
        }
        return fail("unexpected character");
    }

    bool object(Json &json, int depth)
    {
        ++m_at;
        Json::Object members;
        if (!take('}')) {
            do {
                skipBlanks();
                String key;
                if (m_at >= m_text.size() || m_text[m_at] != '"')
                    return fail("a member name expected");
                if (!string(key))
                    return false;
                if (!take(':'))
                    return fail("':' expected");
                // The value is parsed straight into its member. A repeated key finds the same
                // member again, so the last value wins.
                if (!value(members[key], depth + 1))
                    return false;
            } while (take(','));
            if (!take('}'))
                return fail("'}' expected");
        }
        json.m_value = std::move(members);
        return true;
    }

    bool array(Json &json, int depth)
    {
        ++m_at;
        Json::Array items;
        if (!take(']')) {
            do {
                // The item is added first and filled in place. A comma must be followed by another
                // value, so "[1,]" fails at the ']'.
                items.emplace_back();
                if (!value(items.back(), depth + 1))
                    return false;
            } while (take(','));
            if (!take(']'))
                return fail("']' expected");
        }
        json.m_value = std::move(items);
        return true;
    }

    bool number(Json &json)
    {
        const bool negative = m_text[m_at] == '-';
        if (negative)
            ++m_at;
        if (m_at >= m_text.size() || m_text[m_at] < '0' || m_text[m_at] > '9')
            return fail("a digit expected");
        long long magnitude = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            // Checked before multiplying, so the sum cannot overflow: from the largest magnitude
            // let through, 922337203685477579, a further 9 gives 9223372036854775799, which is 8
            // below INT64_MAX. Negating such a magnitude cannot overflow either.
            if (magnitude > (INT64_MAX - 9) / 10)
                return fail("number too large");
            magnitude = magnitude * 10 + (m_text[m_at++] - '0');
        }
        // Fractions and exponents get a message of their own; otherwise "1.5" would stop at the
        // '.' with a misleading one.
        if (m_at < m_text.size()
            && (m_text[m_at] == '.' || m_text[m_at] == 'e' || m_text[m_at] == 'E'))
            return fail("only whole numbers are read");
        json.m_value = negative ? -magnitude : magnitude;
        return true;
    }

    bool hexDigits(char16_t &unit)
    {
        // Checked once for all four digits, so the loop can read without looking at the end again.
        if (m_at + 4 > m_text.size())
            return fail("short \\u escape");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                return fail("bad \\u escape");
            // Each digit shifts the earlier ones up by four bits: "00e9" goes 0, 0, 14, 14 * 16 +
            // 9 = 233.
            unit = char16_t(unit * 16 + digit);
        }
        return true;
    }

    bool string(String &s)
    {
        ++m_at; // the opening quote
        // Plain bytes gather here and are converted in one go, because a character may take
        // several bytes of UTF-8.
        std::string utf8;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            const char c = m_text[m_at++];
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // text beyond ASCII would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in a string");
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            // A backslash at the very end leaves the loop and is reported below as an unterminated
            // string.
            if (m_at >= m_text.size())
                break;
            const char escaped = m_text[m_at++];
            // The two strings pair up by index: 'n' is at 5 in from, and to[5] is the line feed.
            static constexpr std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
            if (const auto i = from.find(escaped); i != std::string_view::npos) {
                utf8 += to[i];
            } else if (escaped == 'u') {
                char16_t unit = 0;
                if (!hexDigits(unit))
                    return false;
                // The bytes before the escape must be added first to keep the order. The unit goes
                // in as it is, so a surrogate pair written as two escapes ends up as two adjacent
                // units.
                s += fromUtf8(utf8);
                utf8.clear();
                s += unit;
            } else {
                return fail("unknown escape");
            }
        }
        if (m_at >= m_text.size())
            return fail("unterminated string");
        ++m_at; // the closing quote
        s += fromUtf8(utf8);
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_error;
};

std::optional<Json> Json::parse(std::string_view text, String *error)
{
    return JsonParser(text).document(error);
}

bool Json::contains(std::u16string_view key) const
{
    // False for a value that is no object. A member whose value is null still counts as contained.
    const auto *object = std::get_if<Object>(&m_value);
    return object && object->find(String(key)) != object->end();
}

const Json &Json::operator[](std::u16string_view key) const
{
    // Being static, the null value can be returned by reference. Lookups can therefore be chained
    // through missing members, each giving null again.
    static const Json null;
    const auto *object = std::get_if<Object>(&m_value);
    if (!object)
        return null;
    const auto member = object->find(String(key));
    return member == object->end() ? null : member->second;
}

String Json::toString(const String &fallback) const
{
    // Nothing is converted: a number or a bool read as a string gives the fallback, as null does.
    // toInt() and toBool() are as strict.
    const auto *s = std::get_if<String>(&m_value);
    return s ? *s : fallback;
}

long long Json::toInt(long long fallback) const
{
    const auto *n = std::get_if<long long>(&m_value);
    return n ? *n : fallback;
}

bool Json::toBool(bool fallback) const
{
    const auto *b = std::get_if<bool>(&m_value);
    return b ? *b : fallback;
}

const Json::Array &Json::toArray() const
{
    // Static, so the reference stays valid after the return, and a caller can loop over a missing
    // or mistyped array without a check.
    static const Array empty;
    const auto *a = std::get_if<Array>(&m_value);
    return a ? *a : empty;
}

const Json::Object &Json::toObject() const
{
    static const Object empty;
    const auto *o = std::get_if<Object>(&m_value);
    return o ? *o : empty;
}
