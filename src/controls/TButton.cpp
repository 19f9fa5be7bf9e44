// SPDX-License-Identifier: GPL-3.0-or-later
#include "TButton.h"

void TButton::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    showCaption();
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}
