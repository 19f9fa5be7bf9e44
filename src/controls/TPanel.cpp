// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPanel.h"

// Paints a raised surface: the parent's colour fills the whole box first, because the bevel lies
// on its rim.
TPanel::TPanel(TComponent *owner)
    : TWinControl(owner, { .windowed = true, .opaque = true })
{
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

void TPanel::paint(Backend::Painter &painter) const
{
    const Backend::Rect box { 0, 0, width(), height() };
    painter.fill(box, parentColor());
    painter.edge(box, clBtnHighlight, clBtnShadow);
}
