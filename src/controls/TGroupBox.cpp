// SPDX-License-Identifier: GPL-3.0-or-later
#include "TGroupBox.h"

#include "Caption.h"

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

void TGroupBox::paint(Backend::Painter &painter) const
{
    const Backend::Rect box { 0, 0, width(), height() };
    painter.fill(box, parentColor());
    painter.groupFrame(box, m_caption, font(), parentColor());
}
