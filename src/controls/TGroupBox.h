// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextControl.h"

// A titled, etched frame around related buttons. It is never a tab stop itself; the
// buttons inside it are. Its title is text a screen reader can read where it shows.
class TGroupBox : public TWinControl, public TextCaption
{
public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 105;

    explicit TGroupBox(TComponent *owner);

    String caption() const override { return m_caption; }
    void setCaption(const String &caption);
    String spokenCaption() const override { return Caption::plain(m_caption); }
    Backend::Rect characterBounds(std::size_t offset) const override;

    String accessibleName() const override;
    // A group, its title read as text where it shows.
    Backend::AccessibleDescription describe() const override;
    void paint(Backend::Painter &painter) const override;

    // The classic etched frame, its caption breaking it at the top, drawn with the painter's
    // edges and text: for the platforms that draw no group box of their own (groupFrame),
    // given the caption's extent as they measure it.
    static void paintEtchedFrame(Backend::Painter &painter, const Backend::Rect &box,
        std::u16string_view caption, const TFont &font, TColor background,
        Backend::Size captionExtent);

private:
    // The caption's left edge: past the frame's corner, with a pixel of the frame's gap
    // before it.
    static constexpr int CaptionLeft = 9;

    String m_caption;
};
