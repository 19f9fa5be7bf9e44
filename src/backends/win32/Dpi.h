// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

#include <windows.h>

// A window's screen density. The layout is in pixels of a screen of 96 pixels an inch; on a
// denser screen each layout pixel takes dpi / 96 of the screen's own. Every edge of the layout
// goes to the nearest device pixel, so that what meets in the layout meets on the screen and a
// one-pixel line of the layout is one to two device pixels wide at 150 %.
class Scale
{
public:
    static constexpr int LayoutDpi = 96;

    explicit Scale(int dpi = LayoutDpi)
        : m_dpi(dpi > 0 ? dpi : LayoutDpi)
    {
    }

    int dpi() const { return m_dpi; }
    // Device pixels to a layout pixel.
    double factor() const { return double(m_dpi) / LayoutDpi; }

    // Where an edge of the layout lies on the device.
    int toDevice(int layout) const { return nearest(layout, m_dpi, LayoutDpi); }
    RECT toDevice(const Backend::Rect &rect) const
    {
        return { toDevice(rect.left), toDevice(rect.top), toDevice(rect.right()),
            toDevice(rect.bottom()) };
    }
    // The layout pixel a device pixel shows: the last one whose edge lies at or before it.
    int pixelToLayout(int device) const
    {
        int layout = lengthToLayout(device);
        while (toDevice(layout) > device)
            --layout;
        while (toDevice(layout + 1) <= device)
            ++layout;
        return layout;
    }
    Backend::Point pointToLayout(POINT device) const
    {
        return { pixelToLayout(int(device.x)), pixelToLayout(int(device.y)) };
    }
    // A length of the device in layout pixels, the nearest.
    int lengthToLayout(int device) const { return nearest(device, LayoutDpi, m_dpi); }
    // An extent the device measured, in layout pixels that hold it.
    int extentToLayout(int device) const
    {
        return device <= 0 ? device : (device * LayoutDpi + m_dpi - 1) / m_dpi;
    }

    bool operator==(const Scale &) const = default;

private:
    // length × to / from, the nearest whole, halves away from zero, as Windows' MulDiv rounds.
    static int nearest(int length, int to, int from)
    {
        const long long product = static_cast<long long>(length) * to;
        const long long half = from / 2;
        return int(product >= 0 ? (product + half) / from : -((-product + half) / from));
    }

    int m_dpi;
};

// What Windows 10 (1607 on) tells a program that follows each monitor's density; looked up,
// so that the program starts on older Windows, which has one density for every screen.
namespace Dpi {

// The window's density, or the screen's where Windows has no density per window.
Scale ofWindow(HWND hwnd);
// A system metric (SM_CXSMICON …) at a density.
int systemMetric(int index, const Scale &scale);
// The frame Windows gives a window of that style at a density: how far the outer bounds reach
// beyond the client area on each side.
RECT frame(DWORD style, DWORD exStyle, const Scale &scale);

} // namespace Dpi
