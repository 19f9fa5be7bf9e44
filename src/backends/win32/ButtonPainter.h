// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

class TButton;

// Paints a button as a classic push button: a raised bevel, sunken while pressed; the button
// with the focus is the default button, with a black frame and a dotted focus rectangle. A
// bitmap button's stock picture stands left of its caption.
namespace ButtonPainter {

void paint(HDC dc, const RECT &whole, const TButton &button);

} // namespace ButtonPainter
