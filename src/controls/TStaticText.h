// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextControl.h"

// A caption with a window of its own: it lies above labels and shapes of the same
// parent. It sizes itself to its text plus a margin of two pixels on every side, keeping
// its left and top edges whatever its alignment, and is never a tab stop.
class TStaticText : public TextControl<TWinControl>
{
public:
    static constexpr int Margin = 2;

    explicit TStaticText(TComponent *owner)
        : TextControl(owner, { .windowed = true, .opaque = true }, Margin, false)
    {
    }
};
