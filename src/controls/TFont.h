// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colors.h"
#include "String.h"

// A font as the window's layout names it: a classic face name, a character height in
// pixels, a style and a colour. Which font serves the face is the platform's affair.
struct TFont
{
    String name = u"MS Sans Serif";
    int height = 11; // character height in pixels, internal leading excluded
    bool bold = false;
    bool italic = false;
    TColor color = clWindowText;

    // The character height of a size given in points, on a screen of 96 pixels per inch.
    static constexpr int pointsToPixels(int points) { return (points * 96 + 36) / 72; }
};
