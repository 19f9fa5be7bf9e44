// SPDX-License-Identifier: GPL-3.0-or-later
#include "TStaticText.h"

// Builds a text control that neither Tab nor a click focuses.
TStaticText::TStaticText(QWidget *parent)
    : TextControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
    adjustBounds();
}
