// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers the page (dom.js) and WebPlatform.cpp tell each other things by that are the
// page's own; the layer's (Backend::Key, Backend::AccessibleRole, the system colours'
// indexes) come from its headers. make_page.py reads these definitions for the page as they
// are written here, an enum's values plain numbers.
namespace Page {

// What a peer's element is: painted on its parent's canvas, an element with a canvas of its
// own, that and a tab stop (a <button>), or the window's client area.
enum class Element { Graphic, Windowed, Button, Window };

// The modifier keys held with a key, as bits of one number.
enum Modifier : int { Shift = 1, Control = 2, Alt = 4, Meta = 8 };

// Where a press of the pointer is: taken away, the browser took the pointer (to scroll).
enum class PointerPhase { Pressed, Moved, Released, TakenAway };

} // namespace Page
