// SPDX-License-Identifier: GPL-3.0-or-later
#include "TGroupBox.h"

TGroupBox::TGroupBox(TComponent *owner)
    : TWinControl(owner, Backend::PeerKind::GroupBox)
{
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

void TGroupBox::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    peer().repaint();
    peer().accessibleChanged(Backend::AccessibleChange::Name);
}

String TGroupBox::accessibleName() const
{
    return givenAccessibleName().empty() ? Caption::plain(m_caption) : givenAccessibleName();
}
