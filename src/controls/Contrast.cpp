// SPDX-License-Identifier: GPL-3.0-or-later
#include "Contrast.h"

namespace Contrast {

namespace {

    // Maps colours to system ones before passing each painting call to the wrapped painter. Texts
    // and outlines go through foreground(), areas through fill(), and a font is changed in a copy,
    // so the caller's keeps its colour.
    TFont inForeground(TFont font)
    {
        font.color = foreground(font.color);
        return font;
    }

} // namespace

TColor foreground(TColor color)
{
    return isSystemColor(color) ? color : clBtnText;
}

TColor fill(TColor color)
{
    if (isSystemColor(color))
        return color;
    // Equal channels count as grey: clSilver (192, 192, 192) becomes clBtnFace, and so do black
    // and white, while clRed (255, 0, 0) becomes clHighlight.
    const bool grey = redOf(color) == greenOf(color) && greenOf(color) == blueOf(color);
    return grey ? clBtnFace : clHighlight;
}

void Painter::fill(const Backend::Rect &rect, TColor color)
{
    m_painter.fill(rect, Contrast::fill(color));
}

void Painter::edge(const Backend::Rect &box, TColor light, TColor dark)
{
    m_painter.edge(box, foreground(light), foreground(dark));
}

void Painter::disc(const Backend::Rect &square, TColor fill, TColor outline)
{
    // The qualified name is needed: the parameter fill hides the function.
    m_painter.disc(square, Contrast::fill(fill), foreground(outline));
}

void Painter::text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
    const Backend::TextLayout &layout)
{
    m_painter.text(area, text, inForeground(font), layout);
}

void Painter::groupFrame(
    const Backend::Rect &box, std::u16string_view caption, const TFont &font, TColor background)
{
    m_painter.groupFrame(box, caption, inForeground(font), Contrast::fill(background));
}

} // namespace Contrast
