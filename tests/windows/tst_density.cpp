// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window as Windows' own messages change it. Windows tells a window that moves to
// a monitor of another scale with WM_DPICHANGED, the density and a suggested rectangle; Wine
// has one density for all its screens and never does, so this test sends it, as Windows
// would. And a button held by the pointer hears when another window takes the pointer.
#include "Check.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Win32Peer.h"

#include <memory>

namespace {

// A rectangle of a window in its parent's client area (the screen's, for a top-level one).
RECT placed(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

std::vector<long> corners(const RECT &rect)
{
    return { rect.left, rect.top, rect.right, rect.bottom };
}

void movedToScreensOfOtherDensities(Check &check)
{
    Total = 0;
    auto form = std::make_unique<TForm1>();
    form->show();
    HWND window = Win32Peer::of(form.get())->hwnd();
    TButton *bit4 = BitButtons[3];
    HWND button = Win32Peer::of(bit4)->hwnd();
    const Backend::Rect designed = bit4->bounds(); // on the panel at the window's top left
    // The client area as it opened at 96 dpi, in layout pixels. In the build's own prefix the
    // frame is Wine's default, not the classic one, and Debian 13's Wine opens the window a few
    // pixels lower than designed; the outside tests check the designed size, in a prefix with
    // the classic frame, at every density.
    RECT opened;
    GetClientRect(window, &opened);
    // The test's screen is 1024 × 768: the window at 192 dpi would not fit.
    for (const int dpi : { 144, 120, 96 }) {
        const std::string at = " at " + std::to_string(dpi) + " dpi";
        const auto device = [dpi](long layout) { return long(MulDiv(int(layout), dpi, 96)); };
        RECT suggested { 40, 30, 40 + 700, 30 + 500 };
        SendMessageW(
            window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT client;
        GetClientRect(window, &client);
        // Its size in layout pixels kept, in the density's pixels, the nearest.
        check.equal("the client area" + at, std::vector<long> { client.right, client.bottom },
            std::vector<long> { device(opened.right), device(opened.bottom) });
        RECT outer;
        GetWindowRect(window, &outer);
        check.equal("the window where Windows suggests" + at,
            std::vector<long> { outer.left, outer.top }, std::vector<long> { 40, 30 });
        check.equal("bit 4's button" + at, corners(placed(button)),
            std::vector<long> { device(designed.left), device(designed.top),
                device(designed.right()), device(designed.bottom()) });
        // A click on the button's last device pixels lands on the button, in layout pixels.
        const LPARAM corner = MAKELPARAM(device(designed.width) - 1, device(designed.height) - 1);
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, corner);
        SendMessageW(button, WM_LBUTTONUP, 0, corner);
        check.equal("bit 4 switched by a click in its corner" + at, Total, 16);
        form->BitBtn2->Click();
    }
}

// A press whose pointer another window takes (Windows tells the button by WM_CAPTURECHANGED)
// ends without a click, the button up; a click after it switches the bit.
void pointerTakenAway(Check &check)
{
    Total = 0;
    auto form = std::make_unique<TForm1>();
    form->show();
    TButton *bit4 = BitButtons[3];
    HWND button = Win32Peer::of(bit4)->hwnd();
    const LPARAM middle = MAKELPARAM(bit4->width() / 2, bit4->height() / 2);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    check.equal("bit 4 held down by the pointer", bit4->isDown(), true);
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    SetCapture(other);
    SendMessageW(button, WM_LBUTTONUP, 0, middle);
    check.equal("bit 4 up once another window has the pointer", bit4->isDown(), false);
    check.equal("no click", Total, 0);
    ReleaseCapture();
    DestroyWindow(other);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(button, WM_LBUTTONUP, 0, middle);
    check.equal("a click after it", Total, 16);
}

} // namespace

int main(int, char *argv[])
{
    TApplication application(argv[0]);
    Check check("tst_density");
    movedToScreensOfOtherDensities(check);
    pointerTakenAway(check);
    return check.result();
}
