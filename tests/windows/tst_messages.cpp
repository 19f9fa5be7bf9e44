// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window as Windows' own messages change it. Windows tells a window that moves to
// a monitor of another scale with WM_DPICHANGED, the density and a suggested rectangle; Wine
// has one density for all its screens and never does, so this test sends it, as Windows
// would. A button held by the pointer hears when another window takes the pointer. And the
// window follows a high-contrast theme switched on and off while it runs.
#include "Check.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Win32Peer.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// A colour as its red, green and blue, as a failing case shows it.
std::vector<int> rgb(COLORREF color)
{
    return { GetRValue(color), GetGValue(color), GetBValue(color) };
}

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

// Wine's SystemParametersInfoW always says that high contrast is off, and will not switch it
// on. This program's calls of it go through its import table, where the test points them
// here: high contrast is as the test says, everything else Wine's.
bool highContrastOn = false;
decltype(&SystemParametersInfoW) wineSystemParameters = nullptr;

BOOL WINAPI systemParameters(UINT action, UINT number, PVOID data, UINT update)
{
    if (action != SPI_GETHIGHCONTRAST || !data)
        return wineSystemParameters(action, number, data, update);
    auto *contrast = static_cast<HIGHCONTRASTW *>(data);
    contrast->dwFlags = HCF_AVAILABLE | (highContrastOn ? HCF_HIGHCONTRASTON : 0);
    contrast->lpszDefaultScheme = nullptr;
    return TRUE;
}

// Points the slot of this program's import table that holds a function at another; whether
// there was one.
bool redirectImport(const void *function, const void *replacement)
{
    auto *const base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports
        = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto *dll
         = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         dll->Name; ++dll) {
        for (auto *slot = reinterpret_cast<IMAGE_THUNK_DATA *>(base + dll->FirstThunk);
             slot->u1.Function; ++slot) {
            if (slot->u1.Function != reinterpret_cast<ULONG_PTR>(function))
                continue;
            DWORD was = 0;
            VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &was);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), was, &was);
            return true;
        }
    }
    return false;
}

// The pixels a window shows in its client area, as Windows keeps them.
class Pixels
{
public:
    explicit Pixels(HWND window)
    {
        RECT client;
        GetClientRect(window, &client);
        m_width = client.right;
        m_height = client.bottom;
        m_pixels.resize(std::size_t(m_width) * std::size_t(m_height));
        HDC windowDc = GetDC(window);
        HDC memory = CreateCompatibleDC(windowDc);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, m_width, m_height);
        HGDIOBJ was = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, m_width, m_height, windowDc, 0, 0, SRCCOPY);
        SelectObject(memory, was);
        BITMAPINFO format {};
        format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        format.bmiHeader.biWidth = m_width;
        format.bmiHeader.biHeight = -m_height; // top row first
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        GetDIBits(memory, bitmap, 0, UINT(m_height), m_pixels.data(), &format, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, windowDc);
    }

    COLORREF at(int x, int y) const
    {
        // A pixel of a 32-bit bitmap is 0x00RRGGBB.
        const DWORD pixel = m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
        return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
    }

    // Whether any pixel of a rectangle has the colour.
    bool has(const Backend::Rect &rect, COLORREF color) const
    {
        for (int y = rect.top; y < rect.bottom(); ++y)
            for (int x = rect.left; x < rect.right(); ++x)
                if (at(x, y) == color)
                    return true;
        return false;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_pixels;
};

// A black high-contrast scheme's colours, as Windows 10 has them, for the colours the window
// paints in: on black, texts and bevels white, the highlight cyan.
constexpr std::array<int, 7> SchemeElements { COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW,
    COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW };
constexpr COLORREF Black = RGB(0, 0, 0), White = RGB(255, 255, 255), Cyan = RGB(26, 235, 255);
constexpr std::array<COLORREF, 7> BlackScheme { Black, White, Black, White, Cyan, White, White };

// Switches the theme as Windows does: first the system's colours (Windows repaints every
// window then), then the setting, of which it tells the windows by a message.
void switchTheme(HWND window, bool on, const std::array<COLORREF, 7> &colours)
{
    SetSysColors(int(SchemeElements.size()), SchemeElements.data(), colours.data());
    UpdateWindow(window);
    highContrastOn = on;
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A high-contrast theme switched on while the trainer runs, then off again: its texts and
// lamps follow each change, the system's colours with them.
void highContrastFollowed(Check &check)
{
    wineSystemParameters
        = reinterpret_cast<decltype(wineSystemParameters)>(reinterpret_cast<void *>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoW")));
    const bool redirected = redirectImport(reinterpret_cast<const void *>(wineSystemParameters),
        reinterpret_cast<const void *>(&systemParameters));
    check.equal("the program's import of SystemParametersInfoW redirected", redirected, true);
    if (!redirected)
        return;
    std::array<COLORREF, 7> own; // the prefix's
    std::transform(SchemeElements.begin(), SchemeElements.end(), own.begin(), GetSysColor);

    Total = 0;
    auto form = std::make_unique<TForm1>();
    form->show();
    BitButtons[0]->Click(); // bit 7 on, bit 6 off
    HWND window = Win32Peer::of(form.get())->hwnd();
    HWND panel = Win32Peer::of(form->Panel1)->hwnd();
    const auto centre = [](const TControl *shape) {
        const Backend::Rect bounds = shape->bounds();
        return std::pair { bounds.left + bounds.width / 2, bounds.top + bounds.height / 2 };
    };
    struct Look
    {
        const char *name;
        bool highContrast;
        COLORREF lampOn, lampOff, ring, text, background;
    };
    const COLORREF maroon = RGB(128, 0, 0);
    for (const Look &look : {
             Look { "in high contrast", true, Cyan, Black, White, White, Black },
             Look { "back in its own colours", false, RGB(255, 0, 0), RGB(192, 192, 192),
                 RGB(0, 0, 0), maroon, own[0] },
         }) {
        switchTheme(window, look.highContrast, look.highContrast ? BlackScheme : own);
        const Pixels shown(panel);
        const std::string in = std::string(" ") + look.name;
        const auto [onX, onY] = centre(LampShapes[0]);
        const auto [offX, offY] = centre(LampShapes[1]);
        check.equal("bit 7's lamp, on," + in, rgb(shown.at(onX, onY)), rgb(look.lampOn));
        check.equal("bit 6's lamp, off," + in, rgb(shown.at(offX, offY)), rgb(look.lampOff));
        check.equal(
            "bit 6's lamp ringed" + in, shown.has(LampShapes[1]->bounds(), look.ring), true);
        const Backend::Rect value = form->Label4->bounds();
        check.equal("the value's text in its colour" + in, shown.has(value, look.text), true);
        check.equal("the value's background" + in, shown.has(value, look.background), true);
        check.equal(
            "maroon in the value's text" + in, shown.has(value, maroon), !look.highContrast);
    }
}

} // namespace

int main(int, char *argv[])
{
    TApplication application(argv[0]);
    Check check("tst_messages");
    movedToScreensOfOtherDensities(check);
    pointerTakenAway(check);
    highContrastFollowed(check);
    return check.result();
}
