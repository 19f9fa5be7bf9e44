// SPDX-License-Identifier: GPL-3.0-or-later
#include "GdiPainter.h"

#include "Owners.h"
#include "Win32Peer.h"
#include "Win32Windows.h"

#include <vector>

namespace {

void fillRect(HDC dc, const RECT &rect, COLORREF color)
{
    const GdiObject brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush.get());
}

} // namespace

GdiPainter::GdiPainter(HDC dc, POINT origin, Backend::Size size)
    : m_dc(dc)
    , m_origin(origin)
    , m_size(size)
{
}

RECT GdiPainter::onDc(const Backend::Rect &rect) const
{
    const int left = int(m_origin.x) + rect.left;
    const int top = int(m_origin.y) + rect.top;
    return { left, top, left + rect.width, top + rect.height };
}

void GdiPainter::fill(const Backend::Rect &rect, TColor color)
{
    fillRect(m_dc, onDc(rect), toColorRef(color));
}

void GdiPainter::edge(const Backend::Rect &box, TColor light, TColor dark)
{
    const RECT r = onDc(box);
    fillRect(m_dc, { r.left, r.top, r.right - 1, r.top + 1 }, toColorRef(light));
    fillRect(m_dc, { r.left, r.top, r.left + 1, r.bottom - 1 }, toColorRef(light));
    fillRect(m_dc, { r.left, r.bottom - 1, r.right, r.bottom }, toColorRef(dark));
    fillRect(m_dc, { r.right - 1, r.top, r.right, r.bottom }, toColorRef(dark));
}

void GdiPainter::disc(const Backend::Rect &square, TColor fill, TColor outline)
{
    const GdiObject ring(CreatePen(PS_SOLID, 1, toColorRef(outline)));
    const GdiObject brush(CreateSolidBrush(toColorRef(fill)));
    const Selection pen(m_dc, ring.get());
    const Selection filling(m_dc, brush.get());
    const RECT r = onDc(square);
    Ellipse(m_dc, r.left, r.top, r.right, r.bottom);
}

void GdiPainter::text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
    const Backend::TextLayout &layout)
{
    const RECT r = onDc(area);
    SelectObject(m_dc, fontHandle(font));
    SetTextColor(m_dc, toColorRef(font.color));
    SetBkMode(m_dc, TRANSPARENT);
    const auto *characters = reinterpret_cast<const wchar_t *>(text.data());
    const int length = int(text.size());
    if (layout.accelerator) {
        // The system draws the marked letter underlined.
        RECT measured {};
        DrawTextW(m_dc, characters, length, &measured, DT_SINGLELINE | DT_CALCRECT);
        const int room = int(r.right - r.left) - int(measured.right - measured.left);
        RECT place = r;
        place.left += layout.alignment == taCenter ? room / 2
            : layout.alignment == taRightJustify   ? room
                                                   : 0;
        DrawTextW(m_dc, characters, length, &place,
            DT_SINGLELINE | DT_LEFT | (layout.middle ? DT_VCENTER : DT_TOP));
        return;
    }
    // Each character at the advance the font reports, so that the text takes exactly the
    // room it was measured to take (Wine otherwise places scaled glyphs a little apart).
    std::vector<int> ends(std::size_t(length) + 1);
    SIZE extent {};
    GetTextExtentExPointW(m_dc, characters, length, 0, nullptr, ends.data(), &extent);
    std::vector<int> advances(std::size_t(length) + 1);
    for (int i = 0; i < length; ++i)
        advances[std::size_t(i)] = ends[std::size_t(i)] - (i ? ends[std::size_t(i) - 1] : 0);
    const int room = int(r.right - r.left) - int(extent.cx);
    const int left = int(r.left)
        + (layout.alignment == taCenter              ? room / 2
                : layout.alignment == taRightJustify ? room
                                                     : 0);
    int top = int(r.top);
    if (layout.middle) {
        TEXTMETRICW metrics;
        GetTextMetricsW(m_dc, &metrics);
        top += (int(r.bottom - r.top) - int(metrics.tmHeight)) / 2;
    }
    ExtTextOutW(m_dc, left, top, 0, nullptr, characters, UINT(length), advances.data());
}

void GdiPainter::focusRect(const Backend::Rect &rect)
{
    const RECT r = onDc(rect);
    SetTextColor(m_dc, RGB(0, 0, 0));
    SetBkColor(m_dc, GetSysColor(COLOR_BTNFACE));
    DrawFocusRect(m_dc, &r);
}

// The stock pictures on their 16-pixel square: a red ring with a bar for "No", a door with
// an arrow leading out for "Close".
void GdiPainter::glyph(Backend::Glyph glyph, const Backend::Rect &square)
{
    const RECT box = onDc(square);
    const int left = int(box.left);
    const int top = int(box.top);
    const auto at = [left, top](int x, int y) { return POINT { left + x, top + y }; };
    switch (glyph) {
    case Backend::Glyph::No: {
        const GdiObject red(CreatePen(PS_SOLID, 2, RGB(192, 0, 0)));
        const Selection pen(m_dc, red.get());
        const Selection filling(m_dc, GetStockObject(NULL_BRUSH));
        Ellipse(m_dc, left + 2, top + 2, left + 15, top + 15);
        MoveToEx(m_dc, left + 4, top + 4, nullptr);
        LineTo(m_dc, left + 12, top + 12);
        break;
    }
    case Backend::Glyph::Close: {
        const GdiObject gray(CreatePen(PS_SOLID, 1, RGB(64, 64, 64)));
        const GdiObject white(CreateSolidBrush(RGB(255, 255, 255)));
        const GdiObject olive(CreateSolidBrush(RGB(128, 128, 0)));
        const GdiObject green(CreatePen(PS_SOLID, 2, RGB(0, 128, 0)));
        {
            const Selection pen(m_dc, gray.get());
            const Selection frame(m_dc, white.get());
            Rectangle(m_dc, left + 5, top + 1, left + 15, top + 15);
            const POINT door[] = { at(5, 1), at(10, 3), at(10, 15), at(5, 14) };
            const Selection leaf(m_dc, olive.get());
            Polygon(m_dc, door, 4);
        }
        const Selection pen(m_dc, green.get());
        const POINT arrow[][2]
            = { { at(1, 8), at(5, 8) }, { at(1, 8), at(3, 6) }, { at(1, 8), at(3, 10) } };
        for (const auto &line : arrow)
            Polyline(m_dc, line, 2);
        break;
    }
    }
}

// An etched frame whose top runs through the middle of its caption.
void GdiPainter::groupFrame(
    const Backend::Rect &box, std::u16string_view caption, const TFont &font, TColor background)
{
    const RECT r = onDc(box);
    const SIZE text = Win32Windows::textExtent(font, caption);
    RECT frame = r;
    frame.top += text.cy / 2;
    DrawEdge(m_dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption.empty())
        return;
    RECT title { r.left + 8, r.top, r.left + 8 + text.cx + 2, r.top + text.cy };
    // The caption's background breaks the frame.
    fillRect(m_dc, title, toColorRef(background));
    SelectObject(m_dc, fontHandle(font));
    SetTextColor(m_dc, toColorRef(font.color));
    SetBkMode(m_dc, TRANSPARENT);
    title.left += 1;
    DrawTextW(m_dc, reinterpret_cast<const wchar_t *>(caption.data()), int(caption.size()), &title,
        DT_LEFT | DT_TOP | DT_SINGLELINE);
}
