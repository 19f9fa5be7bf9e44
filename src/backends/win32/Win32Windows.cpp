// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32Windows.h"

#include "Accessible.h"
#include "Faces.h"
#include "GdiPainter.h"
#include "NumberText.h"
#include "Owners.h"
#include "Placement.h"
#include "ProgramError.h"
#include "TForm.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace {

const wchar_t FormClass[] = L"KalvoranzForm";
const wchar_t ControlClass[] = L"KalvoranzControl";

bool keyDown(int key)
{
    return GetKeyState(key) < 0;
}

Backend::Modifiers heldModifiers()
{
    return { keyDown(VK_SHIFT), keyDown(VK_CONTROL), keyDown(VK_MENU),
        keyDown(VK_LWIN) || keyDown(VK_RWIN) };
}

Backend::Key toKey(WPARAM key)
{
    using Backend::Key;
    switch (key) {
    case VK_TAB:
        return Key::Tab;
    case VK_RETURN:
        return Key::Enter;
    case VK_SPACE:
        return Key::Space;
    case VK_ESCAPE:
        return Key::Escape;
    case VK_LEFT:
        return Key::Left;
    case VK_UP:
        return Key::Up;
    case VK_RIGHT:
        return Key::Right;
    case VK_DOWN:
        return Key::Down;
    default:
        return Key::Other;
    }
}

// Where the pointer is in the window's control, in layout pixels.
Backend::Point pointOf(const Win32Peer &peer, LPARAM lParam)
{
    return peer.scale().pointToLayout({ short(LOWORD(lParam)), short(HIWORD(lParam)) });
}

// A window's painting, begun and ended with it.
class PaintScope
{
public:
    explicit PaintScope(HWND hwnd)
        : m_hwnd(hwnd)
        , m_dc(BeginPaint(hwnd, &m_paint))
    {
    }
    ~PaintScope() { EndPaint(m_hwnd, &m_paint); }
    PaintScope(const PaintScope &) = delete;
    PaintScope &operator=(const PaintScope &) = delete;

    HDC dc() const { return m_dc; }
    const RECT &area() const { return m_paint.rcPaint; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint {};
    HDC m_dc;
};

// The bitmap the windows' areas are painted on before each is shown at once, with the
// context that paints on it: one for the program's life, grown to the largest area asked for
// (under Wine, making a bitmap for each painting asks Wine's server more than the painting).
class OffscreenBuffer
{
public:
    OffscreenBuffer() = default;
    ~OffscreenBuffer() { release(); }
    OffscreenBuffer(const OffscreenBuffer &) = delete;
    OffscreenBuffer &operator=(const OffscreenBuffer &) = delete;

    // The context to paint an area on, or null where the system has no memory for it.
    HDC contextFor(HDC screen, const RECT &area)
    {
        const SIZE needed { std::max(m_size.cx, area.right - area.left),
            std::max(m_size.cy, area.bottom - area.top) };
        if (m_dc && needed.cx == m_size.cx && needed.cy == m_size.cy)
            return m_dc;
        release();
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, std::max(1L, needed.cx), std::max(1L, needed.cy));
        if (!m_dc || !m_bitmap) {
            release();
            return nullptr;
        }
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        m_oldFont = GetCurrentObject(m_dc, OBJ_FONT);
        m_size = needed;
        return m_dc;
    }

    // After a painting: the context's own font again, so that none of the painting's stays
    // selected.
    void finish() const { SelectObject(m_dc, m_oldFont); }

private:
    void release()
    {
        if (m_oldBitmap)
            SelectObject(m_dc, m_oldBitmap);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_dc)
            DeleteDC(m_dc);
        m_dc = nullptr;
        m_bitmap = nullptr;
        m_oldBitmap = nullptr;
        m_size = {};
    }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    SIZE m_size {};
};

// Paints what a window needs painted: the control, then its graphic children there in the
// order they were given it, later ones on top. Off-screen first, so nothing flickers; on the
// screen at once where the system cannot spare the bitmap.
void paintWindow(HWND hwnd, Win32Peer &peer)
{
    const PaintScope paint(hwnd);
    const RECT &area = paint.area();
    if (IsRectEmpty(&area))
        return;
    static OffscreenBuffer buffer;
    HDC offscreen = buffer.contextFor(paint.dc(), area);
    HDC dc = offscreen ? offscreen : paint.dc();
    // Where the window's client area lies on the context; patterns (the focus frame's dots)
    // keep their alignment to the window, whatever part of it is painted.
    const POINT origin = offscreen ? POINT { -area.left, -area.top } : POINT { 0, 0 };
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    RECT client;
    GetClientRect(hwnd, &client);

    const TControl &control = peer.control();
    const Scale scale = peer.scale();
    GdiPainter whole(dc, origin,
        { scale.extentToLayout(int(client.right)), scale.extentToLayout(int(client.bottom)) },
        scale);
    control.draw(whole);
    if (const auto *container = dynamic_cast<const TWinControl *>(&control)) {
        for (const TControl *child : container->controls()) {
            const Win32Peer *graphic = Win32Peer::of(child);
            const RECT rect = graphic->clientRect();
            RECT needed;
            if (graphic->isWindowed() || !child->visible() || !IntersectRect(&needed, &rect, &area))
                continue;
            GdiPainter painter(dc, { origin.x + rect.left, origin.y + rect.top },
                { child->width(), child->height() }, scale);
            child->draw(painter);
        }
    }
    if (offscreen) {
        BitBlt(paint.dc(), area.left, area.top, area.right - area.left, area.bottom - area.top,
            offscreen, 0, 0, SRCCOPY);
        buffer.finish();
    }
}

// The control whose default action assistive technology asked for, by its peer, if it is
// still on the window: the window's own, or a graphic control painted on it. The peer is only
// compared, never followed: it may have gone since.
TControl *actedOn(Win32Peer &peer, LPARAM asked)
{
    const auto isAsked = [asked](const Win32Peer *candidate) {
        return reinterpret_cast<LPARAM>(candidate) == asked;
    };
    if (isAsked(&peer))
        return &peer.control();
    if (const auto *container = dynamic_cast<const TWinControl *>(&peer.control())) {
        for (TControl *child : container->controls()) {
            if (!child->isWindowed() && isAsked(Win32Peer::of(child)))
                return child;
        }
    }
    return nullptr;
}

// Messages every window of ours answers alike: painting, the user's keys, pointer and focus,
// assistive technology. True where it has answered.
bool commonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    Win32Peer *peer = Win32Peer::ofWindow(hwnd);
    if (!peer)
        return false;
    TControl &control = peer->control();
    result = 0;
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
        paintWindow(hwnd, *peer);
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        Backend::KeyEvent key { toKey(wParam), 0, heldModifiers(), false };
        if (key.key == Backend::Key::Other)
            return false;
        // A held key repeats its key-down; bit 30 says the key was down already.
        key.autoRepeat = message == WM_KEYDOWN && (lParam & (1L << 30));
        if (message == WM_KEYDOWN)
            control.keyPress(key);
        else
            control.keyRelease(key);
        return true;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        // Alt+Space opens the window's menu, as everywhere.
        if (message == WM_SYSCHAR && wParam == L' ')
            return false;
        control.keyPress({ Backend::Key::Other, char16_t(wParam), heldModifiers(), false });
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(hwnd);
        control.pointerPress(pointOf(*peer, lParam));
        return true;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            control.pointerMove(pointOf(*peer, lParam));
        return true;
    case WM_LBUTTONUP:
        control.pointerRelease(pointOf(*peer, lParam));
        // Only after the release: letting the pointer go tells the window it has lost it.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return true;
    // Another window took the pointer (a menu, a switch to another window): no click.
    case WM_CAPTURECHANGED:
        control.pointerCancel();
        return true;
    case WM_SETFOCUS:
        control.focusChanged(true);
        return true;
    case WM_KILLFOCUS:
        control.focusChanged(false);
        return true;
    case Win32Windows::DefaultActionMessage:
        if (TControl *target = actedOn(*peer, lParam))
            target->doDefaultAction();
        return true;
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
            result = Accessible::answer(*peer, wParam);
            return result != 0;
        }
        return false;
    case WM_NCDESTROY:
        peer->windowDestroyed();
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK controlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // A control's window has no frame and no scroll bars: nothing outside its client area to
    // paint. (Under Wine the default painting of it asks Wine's server several times a window.)
    if (message == WM_NCPAINT)
        return 0;
    LRESULT result = 0;
    if (commonMessage(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Moves the content so that its point is at the client area's top left corner.
void moveContent(Win32FormPeer &form, POINT position)
{
    HWND hwnd = form.hwnd();
    const int dx = int(form.scrolled.x - position.x);
    const int dy = int(form.scrolled.y - position.y);
    if (!dx && !dy)
        return;
    form.scrolled = position;
    SetScrollPos(hwnd, SB_HORZ, int(position.x), TRUE);
    SetScrollPos(hwnd, SB_VERT, int(position.y), TRUE);
    ScrollWindowEx(hwnd, dx, dy, nullptr, nullptr, nullptr, nullptr,
        SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void scrollBy(Win32FormPeer &form, int bar, WPARAM request)
{
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0 };
    GetScrollInfo(form.hwnd(), bar, &info);
    int position = info.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP:
        position -= form.scale().toDevice(Placement::LineStep);
        break;
    case SB_LINEDOWN:
        position += form.scale().toDevice(Placement::LineStep);
        break;
    case SB_PAGEUP:
        position -= int(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += int(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    position = std::max(info.nMin, std::min(position, info.nMax - int(info.nPage) + 1));
    POINT target = form.scrolled;
    (bar == SB_HORZ ? target.x : target.y) = std::max(0, position);
    moveContent(form, target);
}

// The wheel's turn or tilt, with the user's settings of how far a notch scrolls.
Backend::WheelEvent wheelEvent(UINT message, WPARAM wParam)
{
    const auto setting = [](UINT action) {
        UINT lines = 3;
        SystemParametersInfoW(action, 0, &lines, 0);
        return lines == WHEEL_PAGESCROLL ? 0 : int(lines);
    };
    Backend::WheelEvent event;
    const int turn = GET_WHEEL_DELTA_WPARAM(wParam);
    if (message == WM_MOUSEHWHEEL)
        event.left = -turn; // a positive tilt is to the right
    else
        event.away = turn;
    event.modifiers = heldModifiers();
    event.lines = setting(SPI_GETWHEELSCROLLLINES);
    event.characters = setting(SPI_GETWHEELSCROLLCHARS);
    return event;
}

HWND mainWindow = nullptr;

LRESULT CALLBACK formProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto *form = static_cast<Win32FormPeer *>(Win32Peer::ofWindow(hwnd))) {
        switch (message) {
        case WM_SIZE:
            Win32Windows::updateScrollBars(*form);
            return 0;
        case WM_HSCROLL:
            scrollBy(*form, SB_HORZ, wParam);
            return 0;
        case WM_VSCROLL:
            scrollBy(*form, SB_VERT, wParam);
            return 0;
        case WM_DPICHANGED:
            form->changeScale(Scale(LOWORD(wParam)), *reinterpret_cast<const RECT *>(lParam));
            return 0;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            form->form().wheel(wheelEvent(message, wParam));
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            // The theme, high contrast among it, may have changed: everything is painted anew.
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            break;
        case WM_ACTIVATE:
            // The focus comes back to the control that had it when the window was left.
            if (LOWORD(wParam) != WA_INACTIVE) {
                if (const Win32Peer *focused = Win32Peer::of(form->form().focused());
                    focused && focused->hwnd()) {
                    SetFocus(focused->hwnd());
                    return 0;
                }
            }
            break;
        case WM_DESTROY:
            if (hwnd == mainWindow)
                PostQuitMessage(0);
            break;
        default:
            break;
        }
    }
    LRESULT result = 0;
    if (commonMessage(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HINSTANCE instance()
{
    return GetModuleHandleW(nullptr);
}

// What Windows says of its last error, in the user's language, on one line.
String lastError()
{
    const DWORD code = GetLastError();
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
            | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    String said = length ? String(reinterpret_cast<const char16_t *>(text), length)
                         : u"error " + NumberText::decimal(code);
    LocalFree(text);
    while (!said.empty() && (said.back() == u' ' || said.back() == u'\r' || said.back() == u'\n'))
        said.pop_back();
    return said;
}

// The face that draws a font at a density (Faces): where the bitmaps have no pixels,
// "Microsoft Sans Serif", their outline face, made to their metrics, which Windows' own
// dialogs use on denser screens.
String faceAt(const TFont &font, const Scale &scale)
{
    return Faces::standInServes(font, scale.factor()) ? String(u"Microsoft Sans Serif") : font.name;
}

struct FontKey
{
    String name;
    int height;
    bool bold;
    bool italic;
    bool operator<(const FontKey &other) const
    {
        return std::tie(name, height, bold, italic)
            < std::tie(other.name, other.height, other.bold, other.italic);
    }
};

HFONT createFont(const FontKey &font)
{
    // A negative height asks for the character height, without internal leading.
    HFONT handle = CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
        FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, wide(font.name));
    if (!handle)
        stopWithProgramError(u"Windows made no font " + font.name);
    return handle;
}

// The context texts are measured on, the program's life long: one like the screen's.
HDC measuringContext()
{
    static const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        stopWithProgramError(u"Windows made no device context to measure texts on");
    return dc;
}

// How a font on the screen measures a text.
Win32Windows::Measured measure(HFONT font, std::u16string_view text)
{
    HDC dc = measuringContext();
    const Selection selected(dc, font);
    Win32Windows::Measured measured;
    measured.ends.resize(text.size());
    const auto *characters = reinterpret_cast<const wchar_t *>(text.data());
    SIZE extent {};
    GetTextExtentExPointW(
        dc, characters, int(text.size()), 0, nullptr, measured.ends.data(), &extent);
    // An italic last letter leans out beyond its advance; the text's room includes it.
    ABC last {};
    if (!text.empty() && GetCharABCWidthsW(dc, text.back(), text.back(), &last) && last.abcC < 0)
        measured.overhang = -last.abcC;
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    measured.height = metrics.tmHeight;
    return measured;
}

} // namespace

Win32Peer *Win32Peer::ofWindow(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId())
        return nullptr;
    wchar_t className[32] {};
    GetClassNameW(hwnd, className, 32);
    if (lstrcmpiW(className, FormClass) && lstrcmpiW(className, ControlClass))
        return nullptr;
    return reinterpret_cast<Win32Peer *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

COLORREF toColorRef(TColor color)
{
    if (isSystemColor(color))
        return GetSysColor(systemColorIndex(color));
    return RGB(redOf(color), greenOf(color), blueOf(color));
}

HFONT fontHandle(const TFont &font, const Scale &scale)
{
    static std::map<FontKey, HFONT> fonts;
    const FontKey key { faceAt(font, scale), scale.toDevice(font.height), font.bold, font.italic };
    const auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    HFONT handle = createFont(key);
    if (key.name != font.name) {
        // The stand-in fitted to the classic widths (Faces), in the whole pixels a font has.
        const int fitted = int(Faces::fittedHeight(
            font, scale.factor(), key.height, measure(handle, Faces::SizingSample).width()));
        if (fitted != key.height) {
            DeleteObject(handle);
            handle = createFont({ key.name, fitted, key.bold, key.italic });
        }
    }
    fonts.emplace(key, handle);
    return handle;
}

namespace Win32Windows {

void registerClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASSEXW form { sizeof(WNDCLASSEXW), 0, formProcedure, 0, 0, instance(), nullptr,
        LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr, FormClass, nullptr };
    WNDCLASSEXW control = form;
    control.lpfnWndProc = controlProcedure;
    control.lpszClassName = ControlClass;
    if (!RegisterClassExW(&form) || !RegisterClassExW(&control))
        stopWithProgramError(u"Windows registered no window class: " + lastError());
}

HWND createWindow(Win32Peer &peer, HWND parent)
{
    if (!parent) {
        // The window's control is still being made: its peer is known to the window only
        // once the window exists, so that no message reaches a control half made.
        HWND hwnd = CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
            instance(), nullptr);
        if (!hwnd)
            stopWithProgramError(u"Windows made no window: " + lastError());
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&peer));
        return hwnd;
    }
    const RECT rect = peer.clientRect();
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
        | (peer.control().visible() ? WS_VISIBLE : 0) | (peer.isTabStop() ? WS_TABSTOP : 0);
    HWND hwnd = CreateWindowExW(0, ControlClass, L"", style, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, instance(), &peer);
    if (!hwnd)
        stopWithProgramError(u"Windows made no window for a control: " + lastError());
    // A new child window goes beneath its siblings; a control made later lies above.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return hwnd;
}

int runMessageLoop(HWND main)
{
    mainWindow = main;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

void updateScrollBars(Win32FormPeer &form)
{
    HWND hwnd = form.hwnd();
    const Scale scale = form.scale();
    const Backend::Size content = form.form().contentExtent();
    for (int pass = 0; pass < 2; ++pass) { // a bar that appears narrows the other side
        RECT client;
        GetClientRect(hwnd, &client);
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0 };
        info.nMax = scale.toDevice(content.width) - 1;
        info.nPage = UINT(client.right);
        SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
        info.nMax = scale.toDevice(content.height) - 1;
        info.nPage = UINT(client.bottom);
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }
    scrollTo(form, form.scrolled);
}

void scrollTo(Win32FormPeer &form, POINT position)
{
    const Backend::Size content = form.form().contentExtent();
    RECT client;
    GetClientRect(form.hwnd(), &client);
    const Scale scale = form.scale();
    const POINT clamped {
        std::max(0L, std::min(position.x, LONG(scale.toDevice(content.width)) - client.right)),
        std::max(0L, std::min(position.y, LONG(scale.toDevice(content.height)) - client.bottom)),
    };
    moveContent(form, clamped);
}

Measured measure(const TFont &font, const Scale &scale, std::u16string_view text)
{
    return ::measure(fontHandle(font, scale), text);
}

SIZE textExtent(const TFont &font, const Scale &scale, std::u16string_view text)
{
    const Measured measured = measure(font, scale, text);
    return { measured.width() + measured.overhang, measured.height };
}

} // namespace Win32Windows
