// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonPainter.h"

#include "Gdi.h"
#include "TBitBtn.h"
#include "TButton.h"
#include "Win32Peer.h"

namespace {

using Gdi::drawEdge;

// Giving the bevel the same colour for light and dark makes it a plain one-pixel frame.
void frame(HDC dc, const RECT &box, COLORREF color)
{
    drawEdge(dc, box, color, color);
}

// The stock pictures on their 16-pixel square: a red ring with a bar for "No", a door with
// an arrow leading out for "Close".
void paintGlyph(HDC dc, TBitBtnKind kind, int left, int top)
{
    const auto at = [left, top](int x, int y) { return POINT { left + x, top + y }; };
    switch (kind) {
    case bkNo: {
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(192, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        // The right and bottom bounds are exclusive, so the ring's box is 13 pixels wide and high,
        // from 2 up to 15.
        Ellipse(dc, left + 2, top + 2, left + 15, top + 15);
        MoveToEx(dc, left + 4, top + 4, nullptr);
        LineTo(dc, left + 12, top + 12);
        // The context's own brush and pen go back before the delete, because a pen still selected
        // into a context cannot be deleted.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        break;
    }
    case bkClose: {
        HPEN gray = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        HBRUSH olive = CreateSolidBrush(RGB(128, 128, 0));
        HGDIOBJ oldPen = SelectObject(dc, gray);
        HGDIOBJ oldBrush = SelectObject(dc, white);
        Rectangle(dc, left + 5, top + 1, left + 15, top + 15);
        const POINT door[] = { at(5, 1), at(10, 3), at(10, 15), at(5, 14) };
        // The brush this replaces is the white one, held in its own variable; oldBrush still keeps
        // the context's original for the restore below.
        SelectObject(dc, olive);
        Polygon(dc, door, 4);
        HPEN green = CreatePen(PS_SOLID, 2, RGB(0, 128, 0));
        SelectObject(dc, green);
        const POINT arrow[][2]
            = { { at(1, 8), at(5, 8) }, { at(1, 8), at(3, 6) }, { at(1, 8), at(3, 10) } };
        for (const auto &line : arrow)
            Polyline(dc, line, 2);
        // Both originals are selected again first, so that none of the four objects is still in
        // use when it is deleted.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(green);
        DeleteObject(olive);
        DeleteObject(white);
        DeleteObject(gray);
        break;
    }
    case bkCustom:
        break;
    }
}

} // namespace

namespace ButtonPainter {

// Paints from the outside in: face, black focus frame, bevel, then picture and caption, and the
// dotted focus rectangle last. box shrinks as each frame is drawn, while content and focus are
// measured from whole and so do not depend on which frames were drawn.
void paint(HDC dc, const RECT &whole, const TButton &button)
{
    const bool focused = button.focused();
    const bool pressed = button.isDown();
    RECT box = whole;
    Gdi::fill(dc, box, GetSysColor(COLOR_BTNFACE));
    if (focused) {
        frame(dc, box, RGB(0, 0, 0));
        // The bevel moves inside the black frame, which it would otherwise paint over.
        InflateRect(&box, -1, -1);
    }
    if (pressed) {
        frame(dc, box, GetSysColor(COLOR_BTNSHADOW));
    } else {
        // Two nested edges make the raised look: highlight and dark shadow outside, the softer
        // light and shadow one pixel further in.
        drawEdge(dc, box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        InflateRect(&box, -1, -1);
        drawEdge(dc, box, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }

    RECT content = whole;
    // Focus frame and double bevel take up to three pixels a side, so four leave one clear.
    InflateRect(&content, -4, -4);
    if (pressed)
        OffsetRect(&content, 1, 1);
    const TFont &font = button.font();
    HGDIOBJ oldFont = SelectObject(dc, fontHandle(font));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    const String caption = button.shownCaption();
    const auto *text = wide(caption);
    const int length = int(caption.size());
    // The cast gives null for a plain button, which then counts as bkCustom and gets neither a
    // picture nor room for one.
    const auto *bitBtn = dynamic_cast<const TBitBtn *>(&button);
    const TBitBtnKind glyph = bitBtn ? bitBtn->kind() : bkCustom;
    const bool hasGlyph = glyph != bkCustom;
    RECT measured {};
    // With DT_CALCRECT nothing is drawn; only the caption's extent is written to measured.
    DrawTextW(dc, text, length, &measured, DT_SINGLELINE | DT_CALCRECT);
    const int glyphWidth = hasGlyph ? TBitBtn::GlyphSize + TBitBtn::Spacing : 0;
    // Picture, spacing and caption are centred as one block. Without a picture, a content 67 wide
    // and a caption 31 wide leave 36, so the caption starts 18 in. A caption wider than the
    // content makes the rest negative and starts left of it.
    const int left = content.left
        + (content.right - content.left - glyphWidth - (measured.right - measured.left)) / 2;
    if (hasGlyph)
        paintGlyph(
            dc, glyph, left, content.top + (content.bottom - content.top - TBitBtn::GlyphSize) / 2);
    // DrawTextW clips to this rectangle, so a long caption is cut off at the content's right edge.
    RECT place { left + glyphWidth, content.top, content.right, content.bottom };
    DrawTextW(dc, text, length, &place, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(dc, oldFont);

    if (focused) {
        // Taken from whole rather than content, so the dotted rectangle stays put while the
        // caption shifts with a press.
        RECT focus = whole;
        InflateRect(&focus, -4, -4);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        // DrawFocusRect inverts what lies beneath, and a second call would erase it; the fresh
        // fill at the start makes one call per paint right.
        DrawFocusRect(dc, &focus);
    }
}

} // namespace ButtonPainter
