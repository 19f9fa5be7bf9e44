// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TControl.h"

// A caption that is exactly as large as its text: it resizes itself whenever its caption
// or font changes, keeping its left edge (its right edge when right-justified). It is
// opaque, painting its rectangle in its parent's colour behind the text.
class TLabel : public TGraphicControl
{
public:
    explicit TLabel(TComponent *owner);

    String caption() const;
    void setCaption(const String &caption);

    TAlignment alignment() const;
    void setAlignment(TAlignment alignment);

    // The caption that names this text for someone who cannot see the layout, as in
    // "Summe: 128" for a readout "128" labelled "Summe"; nothing changes on screen.
    void setLabelledBy(TControl *labeller);
};
