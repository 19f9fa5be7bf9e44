// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the Windows build's start-up (bench/run.sh, under Wine): a classic window of
// the trainer's size with one static text in "MS Sans Serif" and nothing else. No Win32
// program that shows text in a window starts faster or smaller.
#include <windows.h>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const WNDCLASSW windowClass { 0, procedure, 0, 0, instance, nullptr, LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr, L"Floor" };
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"Floor", L"Floor", WS_OVERLAPPEDWINDOW, 281, 114, 546, 428,
        nullptr, nullptr, instance, nullptr);
    HWND text = CreateWindowExW(0, L"STATIC", L"Bit 7", WS_CHILD | WS_VISIBLE, 8, 8, 60, 16, window,
        nullptr, instance, nullptr);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return int(message.wParam);
}
