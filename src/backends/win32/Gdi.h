// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// Small drawing helpers over GDI, shared by the window painter and the button painter.
namespace Gdi {

void fill(HDC dc, const RECT &rect, COLORREF color);

// A one-pixel rectangle along the inside of box: light on top and left, dark on the bottom
// and right.
void drawEdge(HDC dc, const RECT &box, COLORREF light, COLORREF dark);

} // namespace Gdi
