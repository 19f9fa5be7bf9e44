// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TControl.h"

// A titled, etched frame around related buttons. It is never a tab stop itself; the
// buttons inside it are.
class TGroupBox : public TWinControl
{
public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 105;

    explicit TGroupBox(TComponent *owner);

    String caption() const { return m_caption; }
    void setCaption(const String &caption);

    String accessibleName() const override;
    void paint(Backend::Painter &painter) const override;

    // The classic etched frame, its caption breaking it at the top, drawn with the painter's
    // edges and text: for the platforms that draw no group box of their own (groupFrame),
    // given the caption's extent as they measure it.
    static void paintEtchedFrame(Backend::Painter &painter, const Backend::Rect &box,
        std::u16string_view caption, const TFont &font, TColor background,
        Backend::Size captionExtent);

private:
    String m_caption;
};
