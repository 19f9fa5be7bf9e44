// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Win32Peer.h"

#include <vector>

// The windows that show the controls: their classes, how they paint, how they scroll, and
// the user's keys, pointer and focus handed to the control layer.
namespace Win32Windows {

// A message of ours: a control's default action (TControl::doDefaultAction), done from the
// window's own loop once assistive technology's call has returned; its lParam is the peer of
// the control, the window's own or one painted on it.
constexpr UINT DefaultActionMessage = WM_APP + 1;

// Registers the window classes; the first call does, later ones do nothing.
void registerClasses();

// The window of a control: a form's top-level window, hidden until shown, or a windowed
// control's, on its parent's.
HWND createWindow(Win32Peer &peer, HWND parent);

// Runs the message loop until the main window is gone; the exit code.
int runMessageLoop(HWND main);

// Has the window of a form scroll its content as far as its size needs.
void updateScrollBars(Win32FormPeer &form);
// Scrolls the content of a form's window so that its point is at the client area's top
// left corner, as far as the content reaches.
void scrollTo(Win32FormPeer &form, POINT position);

// A line of text as it is drawn in a font at a density, in device pixels: where each
// character ends, from the text's start; how far an italic last letter leans out beyond its
// advance; the font's line height.
struct Measured
{
    std::vector<int> ends;
    int overhang = 0;
    int height = 0;

    int width() const { return ends.empty() ? 0 : ends.back(); }
};
Measured measure(const TFont &font, const Scale &scale, std::u16string_view text);

// The room a caption takes in a font at a density, and the font's line height, in device
// pixels.
SIZE textExtent(const TFont &font, const Scale &scale, std::u16string_view text);

} // namespace Win32Windows
