// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of the Windows build's start-up (bench/run.sh, under Wine): a classic window of
// the trainer's size with one static text in "MS Sans Serif" and nothing else, no Win32
// program that shows text in a window starts faster or smaller; with --controls, the same
// window with as many windows, fonts, texts and discs as the trainer's, painted plainly, the
// least any Win32 program that shows the trainer's window pays; with --controls --com, also
// what the trainer needs for assistive technology: COM started, and oleacc loaded.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>

namespace {

// The trainer's faces and sizes, its button face's included.
struct Face
{
    const wchar_t *name;
    int height;
    bool bold, italic;
};
constexpr Face Faces[] = { { L"MS Sans Serif", 11, false, false },
    { L"Courier New", 16, true, false }, { L"Courier New", 19, true, false },
    { L"Courier New", 48, true, false }, { L"Times New Roman", 16, true, true },
    { L"Times New Roman", 21, true, true }, { L"MS Sans Serif", 11, true, false } };
constexpr int FaceCount = int(sizeof(Faces) / sizeof(Faces[0]));
HFONT fonts[FaceCount];

// The texts of the floor's window: 40 as the trainer's, 12 of them each in a window of its own
// as its static texts are, the rest painted on the panel.
constexpr int TextCount = 40;
constexpr int TextWindowCount = 12;

// The panel's content: its texts in the trainer's faces and 8 lamps.
void paintPanel(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < TextCount - TextWindowCount; ++i) {
        HGDIOBJ old = SelectObject(dc, fonts[i % FaceCount]);
        ExtTextOutW(dc, 8 + (i % 5) * 100, 8 + (i / 5) * 40, 0, nullptr, L"Bit 128", 7, nullptr);
        SelectObject(dc, old);
    }
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    for (int i = 0; i < 8; ++i)
        Ellipse(dc, 40 + i * 48, 340, 56 + i * 48, 356);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    EndPaint(window, &paint);
}

// A push button as the trainer draws its own: a raised bevel and a caption.
void paintButton(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT rect;
    GetClientRect(window, &rect);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, fonts[FaceCount - 1]);
    DrawTextW(dc, L"7", 1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        wchar_t name[16] {};
        GetClassNameW(window, name, 16);
        if (!std::wcscmp(name, L"FloorPanel")) {
            paintPanel(window);
            return 0;
        }
        if (!std::wcscmp(name, L"FloorButton")) {
            paintButton(window);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HFONT makeFont(const Face &face)
{
    return CreateFontW(-face.height, 0, 0, 0, face.bold ? FW_BOLD : FW_NORMAL, face.italic, FALSE,
        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH, face.name);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool controls = argc > 1 && !std::strcmp(argv[1], "--controls");
    // Loaded only here, so that the other floors load no more than they did.
    if (argc > 2 && !std::strcmp(argv[2], "--com")) {
        using Initialize = HRESULT(WINAPI *)(void *, DWORD);
        auto initialize = reinterpret_cast<Initialize>(
            reinterpret_cast<void *>(GetProcAddress(LoadLibraryW(L"ole32.dll"), "CoInitializeEx")));
        initialize(nullptr, COINIT_APARTMENTTHREADED);
        LoadLibraryW(L"oleacc.dll");
        LoadLibraryW(L"oleaut32.dll");
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const wchar_t *name : { L"Floor", L"FloorPanel", L"FloorButton" }) {
        const WNDCLASSW windowClass { 0, procedure, 0, 0, instance, nullptr,
            LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr,
            name };
        RegisterClassW(&windowClass);
    }
    HWND window = CreateWindowExW(0, L"Floor", L"Floor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 281,
        114, 546, 428, nullptr, nullptr, instance, nullptr);
    fonts[0] = makeFont(Faces[0]);
    if (controls) {
        for (int i = 1; i < FaceCount; ++i)
            fonts[i] = makeFont(Faces[i]);
        // The trainer's panel, group box, eight bit buttons, RESET, the close button and
        // twelve static texts: 25 windows with the main one, as many as the trainer's.
        HWND panel = CreateWindowExW(0, L"FloorPanel", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
            8, 8, 521, 385, window, nullptr, instance, nullptr);
        CreateWindowExW(0, L"FloorPanel", L"", WS_CHILD | WS_VISIBLE, 16, 56, 480, 80, panel,
            nullptr, instance, nullptr);
        for (int i = 0; i < 10; ++i) {
            CreateWindowExW(0, L"FloorButton", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 24 + i * 48,
                296, 40, 25, panel, nullptr, instance, nullptr);
        }
        for (int i = 0; i < TextWindowCount; ++i) {
            HWND text = CreateWindowExW(0, L"STATIC", L"Bit 128", WS_CHILD | WS_VISIBLE,
                24 + (i % 4) * 120, 230 + (i / 4) * 20, 100, 18, panel, nullptr, instance, nullptr);
            SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[i % FaceCount]), FALSE);
        }
    } else {
        HWND text = CreateWindowExW(0, L"STATIC", L"Bit 7", WS_CHILD | WS_VISIBLE, 8, 8, 60, 16,
            window, nullptr, instance, nullptr);
        SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[0]), TRUE);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    for (HFONT font : fonts) {
        if (font)
            DeleteObject(font);
    }
    return int(message.wParam);
}
