// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Text as the platforms keep it, UTF-16: captions, names, what a screen reader is told.
using String = std::u16string;

// Text that comes from files or goes to a terminal is UTF-8; a malformed sequence becomes
// U+FFFD.
String fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

// The lower-case form of a letter of the Latin, Greek or Cyrillic alphabets; any other
// character as it is.
char16_t toLower(char16_t character);
// The upper-case form of such a letter (ß, which has none of one character, as it is).
char16_t toUpper(char16_t character);

// The text's characters one by one, a blank between each ("8 0" for "80"): how a screen
// reader is to read a hexadecimal number, which it would otherwise read as a word or a
// decimal number ("achtzig").
String spelledOut(std::u16string_view text);
