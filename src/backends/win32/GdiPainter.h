// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"
#include "Dpi.h"

#include <windows.h>

// The control layer's drawing on a GDI device context, for one control: its surface begins
// at origin in the context, and is size layout pixels large, each shown at the scale.
class GdiPainter : public Backend::Painter
{
public:
    GdiPainter(HDC dc, POINT origin, Backend::Size size, const Scale &scale);

    Backend::Size size() const override { return m_size; }
    void fill(const Backend::Rect &rect, TColor color) override;
    void edge(const Backend::Rect &box, TColor light, TColor dark) override;
    void disc(const Backend::Rect &square, TColor fill, TColor outline) override;
    void text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
        const Backend::TextLayout &layout) override;
    void focusRect(const Backend::Rect &rect) override;
    void glyph(Backend::Glyph glyph, const Backend::Rect &square) override;
    void groupFrame(const Backend::Rect &box, std::u16string_view caption, const TFont &font,
        TColor background) override;

private:
    // A rectangle or point of the surface in the context's coordinates.
    RECT onDc(const Backend::Rect &rect) const;
    POINT onDc(int x, int y) const;

    HDC m_dc;
    POINT m_origin;
    Backend::Size m_size;
    Scale m_scale;
};
