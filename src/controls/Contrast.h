// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

// In a high-contrast theme the user's colours hold everywhere: what a window shows in colours
// of its own takes the system's instead. Texts and outlines take the text colour; a coloured
// fill (a lamp that is on) takes the highlight colour, a grey one (a lamp that is off) the
// background's, so that the two stay apart by more than their hue. The system's own colours
// (faces, bevels) follow the theme by themselves.
namespace Contrast {

// The colour a text or an outline is painted in.
TColor foreground(TColor color);
// The colour a fill is painted in.
TColor fill(TColor color);

// Paints on another painter in the theme's colours.
class Painter : public Backend::Painter
{
public:
    explicit Painter(Backend::Painter &painter)
        : m_painter(painter)
    {
    }

    Backend::Size size() const override { return m_painter.size(); }
    void fill(const Backend::Rect &rect, TColor color) override;
    void edge(const Backend::Rect &box, TColor light, TColor dark) override;
    void disc(const Backend::Rect &square, TColor fill, TColor outline) override;
    void text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
        const Backend::TextLayout &layout) override;
    void focusRect(const Backend::Rect &rect) override { m_painter.focusRect(rect); }
    void glyph(Backend::Glyph glyph, const Backend::Rect &square) override
    {
        m_painter.glyph(glyph, square);
    }
    void groupFrame(const Backend::Rect &box, std::u16string_view caption, const TFont &font,
        TColor background) override;

private:
    Backend::Painter &m_painter;
};

} // namespace Contrast
