// SPDX-License-Identifier: GPL-3.0-or-later
#include "Caption.h"

namespace Caption {

// Reads captions with '&' marks: plain() drops the marks, acceleratorPlace() finds the marked
// character's index, and accelerator() uses that index in plain()'s result, so both must count
// characters alike.
String plain(std::u16string_view caption)
{
    String text;
    text.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

char16_t accelerator(std::u16string_view caption)
{
    const std::size_t place = acceleratorPlace(caption);
    return place == std::u16string_view::npos ? 0 : plain(caption)[place];
}

std::size_t acceleratorPlace(std::u16string_view caption)
{
    // place counts characters of the plain caption, i those of the marked one: "A&&B&c" gives 3,
    // the 'c' of "A&Bc". A trailing '&' marks nothing, and plain() keeps it.
    for (std::size_t i = 0, place = 0; i + 1 < caption.size(); ++i, ++place) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return place;
        ++i; // "&&", one '&' of the plain caption
    }
    return std::u16string_view::npos;
}

} // namespace Caption
