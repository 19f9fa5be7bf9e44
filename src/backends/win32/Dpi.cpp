// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dpi.h"

#include "Owners.h"

namespace {

// The program already has user32 loaded, so its module handle is enough and nothing needs freeing.
// The result is null where Windows lacks the function, which each caller tests for.
template <class Function> Function user32Function(const char *name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using GetDpiForWindow = UINT(WINAPI *)(HWND);
using GetSystemMetricsForDpi = int(WINAPI *)(int, UINT);
using AdjustWindowRectExForDpi = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);

// The density Windows gives every screen where it has none per monitor.
Scale systemScale()
{
    // Read once and kept for the program's life. The temporary context lasts until the end of this
    // statement, so it is released only after the reading.
    static const Scale scale(GetDeviceCaps(ScreenContext().get(), LOGPIXELSY));
    return scale;
}

} // namespace

namespace Dpi {

Scale ofWindow(HWND hwnd)
{
    static const auto forWindow = user32Function<GetDpiForWindow>("GetDpiForWindow");
    if (forWindow && hwnd) {
        // A density of 0 means the window was not valid; the system's density is used then.
        if (const UINT dpi = forWindow(hwnd))
            return Scale(int(dpi));
    }
    return systemScale();
}

int systemMetric(int index, const Scale &scale)
{
    static const auto forDpi = user32Function<GetSystemMetricsForDpi>("GetSystemMetricsForDpi");
    if (forDpi)
        return forDpi(index, UINT(scale.dpi()));
    // The metric is for the system's density and is converted from it: 16 at 96 dpi becomes 24 at
    // 144.
    return MulDiv(GetSystemMetrics(index), scale.dpi(), systemScale().dpi());
}

RECT frame(DWORD style, DWORD exStyle, const Scale &scale)
{
    static const auto forDpi = user32Function<AdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
    // An empty client area grown by its frame leaves the frame alone. Left and top come out
    // negative: { -8, -31, 8, 8 } gives widths of 8, 31, 8 and 8.
    RECT outer {};
    if (forDpi && forDpi(&outer, style, FALSE, exStyle, UINT(scale.dpi())))
        return { -outer.left, -outer.top, outer.right, outer.bottom };
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const Scale system = systemScale();
    const auto scaled = [&](LONG length) { return MulDiv(int(length), scale.dpi(), system.dpi()); };
    return { scaled(-outer.left), scaled(-outer.top), scaled(outer.right), scaled(outer.bottom) };
}

} // namespace Dpi
