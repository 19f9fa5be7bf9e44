// SPDX-License-Identifier: GPL-3.0-or-later
#include "GdiPainter.h"

#include "Owners.h"
#include "TGroupBox.h"
#include "Win32Peer.h"
#include "Win32Windows.h"

#include <vector>

namespace {

// The brush's owner deletes it on return; FillRect needs no selection.
void fillRect(HDC dc, const RECT &rect, COLORREF color)
{
    const GdiObject brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush.get());
}

} // namespace

GdiPainter::GdiPainter(HDC dc, POINT origin, Backend::Size size, const Scale &scale)
    : m_dc(dc)
    , m_origin(origin)
    , m_size(size)
    , m_scale(scale)
{
}

RECT GdiPainter::onDc(const Backend::Rect &rect) const
{
    // Edges are scaled before the origin is added, as the origin is already in device pixels. At
    // 144 dpi the layout columns 0 and 1 cover device pixels 0 to 2 and 2 to 3: their widths
    // differ, but they meet without a gap.
    RECT device = m_scale.toDevice(rect);
    OffsetRect(&device, m_origin.x, m_origin.y);
    return device;
}

POINT GdiPainter::onDc(int x, int y) const
{
    return { m_origin.x + m_scale.toDevice(x), m_origin.y + m_scale.toDevice(y) };
}

void GdiPainter::fill(const Backend::Rect &rect, TColor color)
{
    fillRect(m_dc, onDc(rect), toColorRef(color));
}

// The edge's four lines are each a layout pixel wide, and meet as they do at 96 dpi.
void GdiPainter::edge(const Backend::Rect &box, TColor light, TColor dark)
{
    // Both light lines leave out their last layout pixel, so the corners shared with the dark
    // lines are dark.
    fill({ box.left, box.top, box.width - 1, 1 }, light);
    fill({ box.left, box.top, 1, box.height - 1 }, light);
    fill({ box.left, box.bottom() - 1, box.width, 1 }, dark);
    fill({ box.right() - 1, box.top, 1, box.height }, dark);
}

void GdiPainter::disc(const Backend::Rect &square, TColor fill, TColor outline)
{
    // The outline inside the square, as wide as a layout pixel.
    const GdiObject ring(CreatePen(PS_INSIDEFRAME, m_scale.toDevice(1), toColorRef(outline)));
    const GdiObject brush(CreateSolidBrush(toColorRef(fill)));
    // Declared after the pen and brush, the selections end before them, so neither is still
    // selected when deleted.
    const Selection pen(m_dc, ring.get());
    const Selection filling(m_dc, brush.get());
    const RECT r = onDc(square);
    Ellipse(m_dc, r.left, r.top, r.right, r.bottom);
}

// Text takes one of two ways: with an accelerator DrawTextW lays it out and cuts it to the area,
// without one each character is placed by its measured advance and nothing is clipped.
void GdiPainter::text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
    const Backend::TextLayout &layout)
{
    const RECT r = onDc(area);
    // GetTextMetricsW below reads the font selected here.
    SelectObject(m_dc, fontHandle(font, m_scale));
    SetTextColor(m_dc, toColorRef(font.color));
    SetBkMode(m_dc, TRANSPARENT);
    // On Windows wchar_t is a 16-bit unit like char16_t. A view need not end in a null, so the
    // length goes along with each call.
    const auto *characters = reinterpret_cast<const wchar_t *>(text.data());
    const int length = int(text.size());
    if (layout.accelerator) {
        // The system draws the marked letter underlined.
        RECT measured {};
        DrawTextW(m_dc, characters, length, &measured, DT_SINGLELINE | DT_CALCRECT);
        // What the text leaves free: in an area 100 wide, text of 60 leaves 40, so it starts 20 in
        // when centred and 40 in when right-justified.
        const int room = int(r.right - r.left) - int(measured.right - measured.left);
        RECT place = r;
        place.left += layout.alignment == taCenter ? room / 2
            : layout.alignment == taRightJustify   ? room
                                                   : 0;
        DrawTextW(m_dc, characters, length, &place,
            DT_SINGLELINE | DT_LEFT | (layout.middle ? DT_VCENTER : DT_TOP));
        return;
    }
    // Each character where it was measured to end, so that the text takes exactly the room
    // it was measured to take (Wine otherwise places scaled glyphs a little apart).
    const Win32Windows::Measured measured = Win32Windows::measure(font, m_scale, text);
    // One element more than the text has, so that the array is not empty for an empty text.
    std::vector<int> advances(std::size_t(length) + 1);
    // The ends count from the start of the text, the advances from character to character: ends of
    // 7, 12 and 20 give 7, 5 and 8.
    for (std::size_t i = 0; i < measured.ends.size(); ++i)
        advances[i] = measured.ends[i] - (i ? measured.ends[i - 1] : 0);
    const int room = int(r.right - r.left) - measured.width();
    const int left = int(r.left)
        + (layout.alignment == taCenter              ? room / 2
                : layout.alignment == taRightJustify ? room
                                                     : 0);
    int top = int(r.top);
    if (layout.middle) {
        TEXTMETRICW metrics;
        GetTextMetricsW(m_dc, &metrics);
        // Centres the font's full height, not the ink of these characters, so captions of one font
        // line up. A height of 16 in an area of 20 starts 2 down.
        top += (int(r.bottom - r.top) - int(metrics.tmHeight)) / 2;
    }
    ExtTextOutW(m_dc, left, top, 0, nullptr, characters, UINT(length), advances.data());
}

void GdiPainter::focusRect(const Backend::Rect &rect)
{
    const RECT r = onDc(rect);
    SetTextColor(m_dc, RGB(0, 0, 0));
    SetBkColor(m_dc, GetSysColor(COLOR_BTNFACE));
    // The rectangle is drawn by inverting, so drawing the same one twice removes it.
    DrawFocusRect(m_dc, &r);
}

// The stock pictures on their 16-pixel square, drawn at the scale: a red ring with a bar for
// "No", a door with an arrow leading out for "Close".
void GdiPainter::glyph(Backend::Glyph glyph, const Backend::Rect &square)
{
    const auto at = [this, &square](int x, int y) { return onDc(square.left + x, square.top + y); };
    const auto pen = [this](int width, COLORREF color) {
        // The owner cannot be copied; returned as a temporary, it is built directly in the
        // caller's variable. A width of 2 becomes 3 device pixels at 144 dpi.
        return GdiObject(CreatePen(PS_SOLID, m_scale.toDevice(width), color));
    };
    switch (glyph) {
    case Backend::Glyph::No: {
        const GdiObject red = pen(2, RGB(192, 0, 0));
        const Selection drawing(m_dc, red.get());
        const Selection filling(m_dc, GetStockObject(NULL_BRUSH));
        // Here 13 is a width, not an edge: the ring spans 2 to 15 of the square.
        const RECT ring = onDc({ square.left + 2, square.top + 2, 13, 13 });
        Ellipse(m_dc, ring.left, ring.top, ring.right, ring.bottom);
        const POINT bar[] = { at(4, 4), at(12, 12) };
        Polyline(m_dc, bar, 2);
        break;
    }
    case Backend::Glyph::Close: {
        // All four outlive the selections made below, which must end before their objects are
        // deleted.
        const GdiObject gray = pen(1, RGB(64, 64, 64));
        const GdiObject white(CreateSolidBrush(RGB(255, 255, 255)));
        const GdiObject olive(CreateSolidBrush(RGB(128, 128, 0)));
        const GdiObject green = pen(2, RGB(0, 128, 0));
        {
            const Selection drawing(m_dc, gray.get());
            const Selection frame(m_dc, white.get());
            const RECT jamb = onDc({ square.left + 5, square.top + 1, 10, 14 });
            Rectangle(m_dc, jamb.left, jamb.top, jamb.right, jamb.bottom);
            const POINT door[] = { at(5, 1), at(10, 3), at(10, 15), at(5, 14) };
            // Replaces the white brush for the door leaf. Selections end in reverse order, so
            // white returns first and then the context's own brush.
            const Selection leaf(m_dc, olive.get());
            Polygon(m_dc, door, 4);
        }
        // The gray pen's selection has ended with the block above, so this one puts back the
        // context's own pen.
        const Selection drawing(m_dc, green.get());
        const POINT arrow[][2]
            = { { at(1, 8), at(5, 8) }, { at(1, 8), at(3, 6) }, { at(1, 8), at(3, 10) } };
        for (const auto &line : arrow)
            Polyline(m_dc, line, 2);
        break;
    }
    }
}

// An etched frame, sunken outside and raised inside, whose top runs through the middle of
// its caption.
void GdiPainter::groupFrame(
    const Backend::Rect &box, std::u16string_view caption, const TFont &font, TColor background)
{
    // The extent is measured in device pixels, but the frame is laid out in layout pixels, so it
    // is rounded up to hold the caption: 31 device pixels at 144 dpi become 21, not 20.
    const SIZE measured = Win32Windows::textExtent(font, m_scale, caption);
    TGroupBox::paintEtchedFrame(*this, box, caption, font, background,
        { m_scale.extentToLayout(int(measured.cx)), m_scale.extentToLayout(int(measured.cy)) });
}
