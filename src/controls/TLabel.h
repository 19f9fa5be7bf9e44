// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextControl.h"

// A caption that is exactly as large as its text: it resizes itself whenever its caption
// or font changes, keeping its left edge (its right edge when right-justified). It is
// opaque, painting its rectangle in its parent's colour behind the text.
class TLabel : public TextControl<TGraphicControl>
{
public:
    explicit TLabel(TComponent *owner)
        : TextControl(owner, { .windowed = false }, 0, true)
    {
    }
};
