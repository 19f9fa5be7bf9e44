// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include <algorithm>

namespace Placement {

Backend::Point onArea(const Backend::Rect &outer, const Backend::Rect &area)
{
    // One axis: the start of a length within a range, as far in as it fits.
    const auto within = [](int start, int length, int first, int end) {
        return std::max(first, std::min(start, end - length));
    };
    return { within(outer.left, outer.width, area.left, area.right()),
        within(outer.top, outer.height, area.top, area.bottom()) };
}

Backend::Point onAreaByFrame(Backend::Point designed, const Backend::Rect &outer,
    const Backend::Rect &visible, const Backend::Rect &area)
{
    const Backend::Point frame
        = onArea({ designed.x, designed.y, visible.width, visible.height }, area);
    return { frame.x - (visible.left - outer.left), frame.y - (visible.top - outer.top) };
}

Backend::Point scrollToShow(const Backend::Rect &target, const Backend::Rect &visible)
{
    // One axis: where the view starts to show the target's length, its start first.
    const auto showing = [](int view, int viewLength, int start, int length) {
        return std::min(start, std::max(view, start + length - viewLength));
    };
    return { showing(visible.left, visible.width, target.left, target.width),
        showing(visible.top, visible.height, target.top, target.height) };
}

Backend::Point scrollForWheel(const Backend::WheelEvent &wheel, const Backend::Rect &visible)
{
    // Pixels for a turn in the platforms' unit, at this many lines a notch, on a view this long.
    const auto pixels = [](int turn, int lines, int viewLength) {
        const int notch = lines == 0 ? viewLength : lines * LineStep;
        return notch * turn / 120;
    };
    const bool sideways = wheel.modifiers.shift;
    const int down = sideways ? 0 : wheel.away;
    const int left = wheel.left + (sideways ? wheel.away : 0);
    return { visible.left - pixels(left, wheel.characters, visible.width),
        visible.top - pixels(down, wheel.lines, visible.height) };
}

} // namespace Placement
