// SPDX-License-Identifier: GPL-3.0-or-later
#include "TGroupBox.h"

#include "Caption.h"

// Draws a titled frame and offers its title to assistive technology. A changed caption is stored
// before the peer is told to repaint and report a new name. A name given explicitly replaces the
// caption as the accessible name and leaves the description's text unset.
TGroupBox::TGroupBox(TComponent *owner)
    : TWinControl(owner, { .windowed = true, .opaque = true })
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

Backend::AccessibleDescription TGroupBox::describe() const
{
    Backend::AccessibleDescription description = TWinControl::describe();
    description.role = Backend::AccessibleRole::Group;
    if (givenAccessibleName().empty())
        description.text = spokenCaption();
    return description;
}

// Offsets count in the spoken caption. Each edge is the width of the text before it, so an offset
// equal to the length gives zero width.
Backend::Rect TGroupBox::characterBounds(std::size_t offset) const
{
    const String spoken = spokenCaption();
    const std::u16string_view caption = spoken;
    const int left = peer().textExtent(caption.substr(0, offset)).width;
    const int right = peer().textExtent(caption.substr(0, offset + 1)).width;
    return { CaptionLeft + left, 0, right - left, peer().textExtent(caption).height };
}

void TGroupBox::paint(Backend::Painter &painter) const
{
    const Backend::Rect box { 0, 0, width(), height() };
    painter.fill(box, parentColor());
    painter.groupFrame(box, m_caption, font(), parentColor());
}

void TGroupBox::paintEtchedFrame(Backend::Painter &painter, const Backend::Rect &box,
    std::u16string_view caption, const TFont &font, TColor background, Backend::Size title)
{
    Backend::Rect frame = box;
    // The top line runs through the title's middle: a 13-pixel title lowers it by 6, and the
    // height loses 6 so the bottom stays.
    frame.top += title.height / 2;
    frame.height -= title.height / 2;
    painter.edge(frame, clBtnShadow, clBtnHighlight);
    painter.edge(frame.inset(1), clBtnHighlight, clBtnShadow);
    if (caption.empty())
        return;
    // Clears the edges behind the title, so it must follow them and precede the text.
    painter.fill(
        { box.left + CaptionLeft - 1, box.top, title.width + 2, title.height }, background);
    painter.text({ box.left + CaptionLeft, box.top, title.width, title.height }, caption, font, {});
}
