// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

// A JSON document as the window's layout needs it: objects, arrays, strings, integers,
// true, false and null. Numbers with a fraction or an exponent are not read.
class Json
{
public:
    using Object = std::map<String, Json>;
    using Array = std::vector<Json>;

    // The document in text; nothing, and the reason in *error, where it is not JSON.
    static std::optional<Json> parse(std::string_view text, String *error);

    bool isObject() const { return std::holds_alternative<Object>(m_value); }
    bool contains(std::u16string_view key) const;

    // A member of an object, or null where there is none.
    const Json &operator[](std::u16string_view key) const;

    // The value as that type, or the fallback where it is of another.
    String toString(const String &fallback = {}) const;
    long long toInt(long long fallback = 0) const;
    bool toBool(bool fallback = false) const;
    const Array &toArray() const;
    const Object &toObject() const;

private:
    friend class JsonParser;
    std::variant<std::nullptr_t, bool, long long, String, Array, Object> m_value;
};
