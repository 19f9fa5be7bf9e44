// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Win32Peers.h"

class TForm;

// The windows that show the controls: their classes, how they paint, and the keyboard as a
// classic window handles it.
namespace Win32Windows {

// Registers the window classes; the first call does, later ones do nothing.
void registerClasses();

// The top-level window of a form, hidden until shown.
void createForm(FormPeer &form);
// The window of a windowed control, on its parent's.
void createWindow(ControlPeer &peer, HWND parent);

// Shows a form with the focus on its first tab stop.
void showForm(TForm *form);

// Runs the message loop until the main window is gone; the exit code.
int runMessageLoop(TForm *main);

// How far a control's content has scrolled: a form's, else none.
POINT scrollOffsetOf(const TControl *control);

// The width of a caption in a font, and the font's line height.
SIZE textExtent(const TFont &font, const String &text);

} // namespace Win32Windows
