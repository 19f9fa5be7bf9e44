// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

// The control layer with no display: peers that show nothing and measure text with fixed
// metrics, a loop that has no events to wait for, and focus that arrives as soon as it is
// given. The whole layer and the trainer run on it as on a real platform, so their
// behaviour can be tested on any machine, quickly.
namespace HeadlessBackend {

// Every character is this wide, and a line this high, whatever the font.
constexpr int CharacterWidth = 7;
constexpr int LineHeight = 13;

std::unique_ptr<Backend::Platform> create(const char *programPath);

} // namespace HeadlessBackend
