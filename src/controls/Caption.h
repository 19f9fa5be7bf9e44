// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"

#include <cstddef>
#include <string_view>

// A control's caption may mark an accelerator with '&' ("S&chließen"); "&&" stands for '&'.
namespace Caption {

// The caption as it reads, without the marks ("Schließen").
String plain(std::u16string_view caption);

// The marked character ('c'), or 0 where none is marked.
char16_t accelerator(std::u16string_view caption);

// Where the marked character is in the plain caption (1), or std::u16string_view::npos
// where none is marked.
std::size_t acceleratorPlace(std::u16string_view caption);

} // namespace Caption
