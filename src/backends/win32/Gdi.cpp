// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gdi.h"

namespace Gdi {

void fill(HDC dc, const RECT &rect, COLORREF color)
{
    // FillRect takes the brush as an argument, so it is never selected and can be deleted at once.
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void drawEdge(HDC dc, const RECT &box, COLORREF light, COLORREF dark)
{
    // The light lines stop a pixel short, leaving the top right and bottom left corners to the
    // dark ones.
    fill(dc, { box.left, box.top, box.right - 1, box.top + 1 }, light);
    fill(dc, { box.left, box.top, box.left + 1, box.bottom - 1 }, light);
    fill(dc, { box.left, box.bottom - 1, box.right, box.bottom }, dark);
    fill(dc, { box.right - 1, box.top, box.right, box.bottom }, dark);
}

} // namespace Gdi
