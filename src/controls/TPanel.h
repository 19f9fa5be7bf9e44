// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TControl.h"

// A plain surface in the button-face colour with a raised bevel one pixel wide: light
// along its top and left edges, shadowed along its bottom and right edges.
class TPanel : public TWinControl
{
public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 41;

    explicit TPanel(TComponent *owner);

    void paint(Backend::Painter &painter) const override;
};
