// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TGraphicControl.h"
#include "TextControl.h"

// A caption that is exactly as large as its text: it resizes itself whenever its caption
// or font changes, keeping its left edge (its right edge when right-aligned). It is
// opaque, painting its rectangle in its parent's colour behind the text.
class TLabel : public TextControl<TGraphicControl>
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

protected:
    void adjustBounds() override;
};
