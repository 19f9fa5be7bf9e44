// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

// Where a window goes on its screen, and where its content scrolls to under a client area
// smaller than the content.
namespace Placement {

// Where a window of these outer bounds opens on the work area of its screen (the screen
// without its task bars and docks): at its own place where it fits, moved in no further than
// needed where it does not; a window larger than the area at the area's top left corner,
// its title bar in reach.
Backend::Point onArea(const Backend::Rect &outer, const Backend::Rect &area);

// The same for a window whose visible frame lies inside its outer bounds (Windows 10 and 11
// add invisible borders to grip it by): its visible frame at the designed place, on the area;
// the outer bounds' top left corner.
Backend::Point onAreaByFrame(Backend::Point designed, const Backend::Rect &outer,
    const Backend::Rect &visible, const Backend::Rect &area);

// Where the content is to scroll (the point of it at the client area's top left corner) so
// that the target comes into view from what is visible now, no further than needed; a target
// larger than the client area shows its top left part.
Backend::Point scrollToShow(const Backend::Rect &target, const Backend::Rect &visible);

// How far a line of scrolling goes: an arrow of a scroll bar, a line of the wheel.
constexpr int LineStep = 8;

// Where the content is to scroll from what is visible now for a turn of the wheel: turned
// away from the user it comes down, by the user's lines a notch (a page where so set); with
// Shift, or tilted, it goes sideways by the user's characters.
Backend::Point scrollForWheel(const Backend::WheelEvent &wheel, const Backend::Rect &visible);

} // namespace Placement
