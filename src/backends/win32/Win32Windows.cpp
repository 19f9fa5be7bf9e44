// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32Windows.h"

#include "Accessible.h"
#include "ButtonPainter.h"
#include "Caption.h"
#include "Gdi.h"
#include "TButton.h"
#include "TForm.h"
#include "TStaticText.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

namespace {

using Gdi::drawEdge;
using Gdi::fill;

const wchar_t FormClass[] = L"KalvoranzForm";
const wchar_t ControlClass[] = L"KalvoranzControl";

int wideLength(const String &text)
{
    return int(text.size());
}

bool keyDown(int key)
{
    return GetKeyState(key) < 0;
}

// Paints in a control's window: the control's content, then its graphic children in the
// order they were created, later ones on top. Off-screen first, so nothing flickers.
void paintWindow(HWND hwnd, TControl *control);

// Messages every window of ours answers alike; true where it has answered.
bool commonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    TControl *control = controlOfWindow(hwnd);
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
        if (!control)
            return false;
        paintWindow(hwnd, control);
        result = 0;
        return true;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
            if (auto *button = dynamic_cast<TButton *>(controlOfWindow(HWND(lParam))))
                button->Click();
            result = 0;
            return true;
        }
        return false;
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        TControl *button = controlOfWindow(item->hwndItem);
        if (!button)
            return false;
        ButtonPainter::paint(*item, button);
        result = TRUE;
        return true;
    }
    case WM_GETOBJECT:
        if (control && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
            result = Accessible::answer(control, wParam);
            return result != 0;
        }
        return false;
    case WM_NCDESTROY:
        if (control)
            control->peer().hwnd = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return false;
    default:
        return false;
    }
}

// Paints a label: its rectangle in its window's colour, its caption in its font.
void paintText(HDC dc, TControl *control, RECT rect)
{
    const ControlPeer &peer = control->peer();
    HBRUSH background = CreateSolidBrush(toColorRef(backgroundOf(control)));
    FillRect(dc, &rect, background);
    DeleteObject(background);
    const TFont &font = fontOf(control);
    SelectObject(dc, fontHandle(font));
    SetTextColor(dc, toColorRef(font.color));
    SetBkMode(dc, TRANSPARENT);
    if (peer.kind == ControlPeer::Kind::StaticText)
        InflateRect(&rect, -TStaticText::Margin, -TStaticText::Margin);
    // Each character at the advance the font reports, so that the text takes exactly the
    // room it was measured to take (Wine otherwise places scaled glyphs a little apart).
    const int length = wideLength(peer.caption);
    std::vector<int> ends(std::size_t(length) + 1);
    SIZE extent {};
    GetTextExtentExPointW(dc, wide(peer.caption), length, 0, nullptr, ends.data(), &extent);
    std::vector<int> advances(std::size_t(length) + 1);
    for (int i = 0; i < length; ++i)
        advances[std::size_t(i)] = ends[std::size_t(i)] - (i ? ends[std::size_t(i) - 1] : 0);
    const int room = rect.right - rect.left - int(extent.cx);
    const int left = rect.left
        + (peer.alignment == taCenter              ? room / 2
                : peer.alignment == taRightJustify ? room
                                                   : 0);
    ExtTextOutW(dc, left, rect.top, 0, nullptr, wide(peer.caption), UINT(length), advances.data());
}

// A shape's figure with a one-pixel black outline on its outermost pixels; a circle's
// square is the box's smaller side, in the box's middle.
void paintShape(HDC dc, const ShapePeer &shape, RECT rect)
{
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(toColorRef(shape.brushColor));
    HGDIOBJ oldPen = SelectObject(dc, outline);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    if (shape.shape == stCircle) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const int diameter = std::min(width, height);
        const int left = rect.left + (width - diameter) / 2;
        const int top = rect.top + (height - diameter) / 2;
        Ellipse(dc, left, top, left + diameter, top + diameter);
    } else {
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(outline);
    DeleteObject(brush);
}

// A panel: its window's colour with a raised bevel one pixel wide.
void paintPanel(HDC dc, TControl *panel, const RECT &rect)
{
    fill(dc, rect, toColorRef(backgroundOf(panel)));
    drawEdge(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// A group box: an etched frame whose top runs through the middle of its caption.
void paintGroupBox(HDC dc, TControl *box, const RECT &rect)
{
    fill(dc, rect, toColorRef(backgroundOf(box)));
    const TFont &font = fontOf(box);
    const String &caption = box->peer().caption;
    const SIZE text = Win32Windows::textExtent(font, caption);
    RECT frame = rect;
    frame.top += text.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption.empty())
        return;
    RECT title { rect.left + 8, rect.top, rect.left + 8 + text.cx + 2, rect.top + text.cy };
    fill(dc, title, toColorRef(backgroundOf(box)));
    SelectObject(dc, fontHandle(font));
    SetTextColor(dc, toColorRef(font.color));
    SetBkMode(dc, TRANSPARENT);
    title.left += 1;
    DrawTextW(dc, wide(caption), wideLength(caption), &title, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void paintWindow(HWND hwnd, TControl *control)
{
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap
        = CreateCompatibleBitmap(screen, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);

    ControlPeer &peer = control->peer();
    switch (peer.kind) {
    case ControlPeer::Kind::Form:
        fill(dc, client, toColorRef(static_cast<FormPeer &>(peer).brushColor));
        break;
    case ControlPeer::Kind::Panel:
        paintPanel(dc, control, client);
        break;
    case ControlPeer::Kind::GroupBox:
        paintGroupBox(dc, control, client);
        break;
    case ControlPeer::Kind::StaticText:
        paintText(dc, control, client);
        break;
    default:
        break;
    }
    const POINT offset = Win32Windows::scrollOffsetOf(control);
    for (TControl *child : peer.children) {
        const ControlPeer &graphic = child->peer();
        if (graphic.isWindowed() || !graphic.visible)
            continue;
        RECT rect = graphic.bounds;
        OffsetRect(&rect, -offset.x, -offset.y);
        if (graphic.kind == ControlPeer::Kind::Shape)
            paintShape(dc, static_cast<const ShapePeer &>(graphic), rect);
        else
            paintText(dc, child, rect);
    }

    BitBlt(screen, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
        paint.rcPaint.bottom - paint.rcPaint.top, dc, paint.rcPaint.left, paint.rcPaint.top,
        SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(hwnd, &paint);
}

// The form a window belongs to.
TForm *formOfWindow(HWND hwnd)
{
    return dynamic_cast<TForm *>(controlOfWindow(GetAncestor(hwnd, GA_ROOT)));
}

// The tab stops of a container and of the containers on it, in tab order: controls with a
// tab order first, by it, then the others in the order they were created.
void collectTabStops(const FormPeer &form, TControl *container, std::vector<TControl *> &stops)
{
    std::vector<TControl *> windowed;
    for (TControl *child : container->peer().children) {
        if (child->peer().isWindowed() && child->visible())
            windowed.push_back(child);
    }
    const auto orderOf = [&form](TControl *control) {
        const auto order = form.tabOrders.find(control);
        return order == form.tabOrders.end() ? INT_MAX : order->second;
    };
    std::stable_sort(windowed.begin(), windowed.end(),
        [&orderOf](TControl *a, TControl *b) { return orderOf(a) < orderOf(b); });
    for (TControl *child : windowed) {
        if (child->peer().isButton())
            stops.push_back(child);
        else
            collectTabStops(form, child, stops);
    }
}

std::vector<TControl *> tabStopsOf(TForm *form)
{
    std::vector<TControl *> stops;
    collectTabStops(peerOf<FormPeer>(form), form, stops);
    return stops;
}

void focusNext(TForm *form, HWND from, bool forward)
{
    const std::vector<TControl *> stops = tabStopsOf(form);
    if (stops.empty())
        return;
    const auto at = std::find_if(
        stops.begin(), stops.end(), [from](TControl *stop) { return stop->peer().hwnd == from; });
    std::size_t index = 0;
    if (at != stops.end()) {
        const std::size_t current = std::size_t(at - stops.begin());
        index
            = forward ? (current + 1) % stops.size() : (current + stops.size() - 1) % stops.size();
    } else if (!forward) {
        index = stops.size() - 1;
    }
    SetFocus(stops[index]->peer().hwnd);
}

void click(TControl *control)
{
    if (auto *button = dynamic_cast<TButton *>(control))
        button->Click();
}

// Ends a press of the button by the mouse or by Space, without a click.
void cancelPress(HWND button)
{
    if (!(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED))
        return;
    if (GetCapture() == button)
        ReleaseCapture();
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
}

// The keys a window handles for all its controls: Tab, Esc and the accelerators. True where
// the message is handled.
bool formKey(const MSG &message)
{
    TForm *form = formOfWindow(message.hwnd);
    if (!form)
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
        if (message.wParam == VK_TAB && !keyDown(VK_CONTROL) && !keyDown(VK_MENU)) {
            focusNext(form, GetFocus(), !keyDown(VK_SHIFT));
            return true;
        }
        if (message.wParam == VK_ESCAPE && !keyDown(VK_SHIFT) && !keyDown(VK_CONTROL)) {
            if (TControl *focused = controlOfWindow(GetFocus());
                focused && focused->peer().isButton())
                cancelPress(focused->peer().hwnd);
            for (TControl *stop : tabStopsOf(form)) {
                if (peerOf<ButtonPeer>(stop).cancel) {
                    click(stop);
                    break;
                }
            }
            return true;
        }
        return false;
    case WM_CHAR:
    case WM_SYSCHAR: {
        const auto letter = wchar_t(std::towlower(wchar_t(message.wParam)));
        if (!std::iswalnum(letter))
            return false;
        for (TControl *stop : tabStopsOf(form)) {
            if (std::towlower(wchar_t(Caption::accelerator(stop->peer().caption)))
                == wint_t(letter)) {
                click(stop);
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

// A button keeps the system's mouse handling and its own keys: Enter clicks on every
// key-down, Space once on its release, the arrow keys move the focus as Tab does.
LRESULT CALLBACK buttonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TControl *control = controlOfWindow(hwnd);
    if (!control)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto &peer = peerOf<ButtonPeer>(control);
    const WNDPROC system = peer.systemProcedure;
    switch (message) {
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            if (!keyDown(VK_SHIFT) && !keyDown(VK_CONTROL))
                click(control);
            return 0;
        case VK_SPACE:
            if (!peer.spaceHeld) {
                peer.spaceHeld = true;
                CallWindowProcW(system, hwnd, BM_SETSTATE, TRUE, 0);
            }
            return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (TForm *form = formOfWindow(hwnd))
                focusNext(form, hwnd, wParam == VK_RIGHT || wParam == VK_DOWN);
            return 0;
        default:
            break;
        }
        break;
    case WM_KEYUP:
        if (wParam != VK_SPACE)
            break;
        if (peer.spaceHeld) {
            peer.spaceHeld = false;
            // Up already when Esc ended the press.
            if (CallWindowProcW(system, hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) {
                CallWindowProcW(system, hwnd, BM_SETSTATE, FALSE, 0);
                click(control);
            }
        }
        return 0;
    case WM_CHAR:
        if (wParam == L' ' || wParam == L'\r')
            return 0;
        break;
    case WM_KILLFOCUS:
        peer.spaceHeld = false;
        break;
    case WM_LBUTTONDBLCLK:
        // An owner-drawn button reports a double click as such; each click here switches.
        message = WM_LBUTTONDOWN;
        break;
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
            if (const LRESULT result = Accessible::answer(control, wParam))
                return result;
        }
        break;
    case WM_NCDESTROY:
        peer.hwnd = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return CallWindowProcW(system, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK controlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The form's content scrolls when the window is smaller than what its controls cover.
SIZE contentSize(TControl *form)
{
    SIZE size {};
    for (TControl *child : form->peer().children) {
        size.cx = std::max(size.cx, child->peer().bounds.right);
        size.cy = std::max(size.cy, child->peer().bounds.bottom);
    }
    return size;
}

void scrollTo(HWND hwnd, FormPeer &form, POINT position)
{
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

void updateScrollBars(HWND hwnd, TControl *control)
{
    auto &form = peerOf<FormPeer>(control);
    const SIZE content = contentSize(control);
    for (int pass = 0; pass < 2; ++pass) { // a bar that appears narrows the other side
        RECT client;
        GetClientRect(hwnd, &client);
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0 };
        info.nMax = int(content.cx) - 1;
        info.nPage = UINT(client.right);
        SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
        info.nMax = int(content.cy) - 1;
        info.nPage = UINT(client.bottom);
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }
    RECT client;
    GetClientRect(hwnd, &client);
    const POINT clamped { std::max(0L, std::min(form.scrolled.x, content.cx - client.right)),
        std::max(0L, std::min(form.scrolled.y, content.cy - client.bottom)) };
    scrollTo(hwnd, form, clamped);
}

void scrollBy(HWND hwnd, FormPeer &form, int bar, WPARAM request)
{
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0 };
    GetScrollInfo(hwnd, bar, &info);
    int position = info.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP:
        position -= 8;
        break;
    case SB_LINEDOWN:
        position += 8;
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
    scrollTo(hwnd, form, target);
}

HWND mainWindow = nullptr;

LRESULT CALLBACK formProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TControl *control = controlOfWindow(hwnd);
    if (control) {
        auto &form = peerOf<FormPeer>(control);
        switch (message) {
        case WM_SIZE:
            updateScrollBars(hwnd, control);
            return 0;
        case WM_HSCROLL:
            scrollBy(hwnd, form, SB_HORZ, wParam);
            return 0;
        case WM_VSCROLL:
            scrollBy(hwnd, form, SB_VERT, wParam);
            return 0;
        case WM_ACTIVATE:
            // The focus comes back to the control that had it when the window was left.
            if (LOWORD(wParam) == WA_INACTIVE) {
                form.focus = GetFocus();
            } else if (form.focus && IsWindow(form.focus)) {
                SetFocus(form.focus);
                return 0;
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

} // namespace

TControl *controlOfWindow(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId())
        return nullptr;
    wchar_t className[32] {};
    GetClassNameW(hwnd, className, 32);
    if (lstrcmpiW(className, FormClass) && lstrcmpiW(className, ControlClass)
        && lstrcmpiW(className, L"Button"))
        return nullptr;
    return reinterpret_cast<TControl *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

COLORREF toColorRef(TColor color)
{
    if (isSystemColor(color))
        return GetSysColor(systemColorIndex(color));
    return RGB(redOf(color), greenOf(color), blueOf(color));
}

const TFont &fontOf(const TControl *control)
{
    for (const TControl *at = control; at; at = at->parent()) {
        if (at->peer().hasOwnFont)
            return at->peer().font;
    }
    return control->peer().font;
}

HFONT fontHandle(const TFont &font)
{
    static std::map<FontKey, HFONT> fonts;
    const FontKey key { font.name, font.height, font.bold, font.italic };
    const auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    // A negative height asks for the character height, without internal leading.
    HFONT handle = CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
        FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, wide(font.name));
    fonts.emplace(key, handle);
    return handle;
}

TColor backgroundOf(const TControl *control)
{
    const TForm *form = control->parentForm();
    return form ? peerOf<FormPeer>(form).color : clBtnFace;
}

RECT clientRectOf(const TControl *control)
{
    RECT rect = control->peer().bounds;
    if (control->parent()) {
        const POINT offset = Win32Windows::scrollOffsetOf(control->parent());
        OffsetRect(&rect, -offset.x, -offset.y);
    }
    return rect;
}

HWND windowOf(const TControl *control)
{
    if (control->peer().isWindowed())
        return control->peer().hwnd;
    return control->parent() ? control->parent()->peer().hwnd : nullptr;
}

RECT screenRectOf(const TControl *control)
{
    RECT rect {};
    HWND hwnd = windowOf(control);
    if (!hwnd)
        return rect;
    // A windowed control's client area: a form's frame is the system's, not the control's.
    if (control->peer().isWindowed())
        GetClientRect(hwnd, &rect);
    else
        rect = clientRectOf(control);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

void repaint(const TControl *control)
{
    HWND hwnd = windowOf(control);
    if (!hwnd)
        return;
    if (control->peer().isWindowed()) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    const RECT rect = clientRectOf(control);
    InvalidateRect(hwnd, &rect, FALSE);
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
    RegisterClassExW(&form);
    WNDCLASSEXW control = form;
    control.lpfnWndProc = controlProcedure;
    control.lpszClassName = ControlClass;
    RegisterClassExW(&control);
}

void createForm(FormPeer &form)
{
    registerClasses();
    form.hwnd
        = CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance(), nullptr);
    SetWindowLongPtrW(form.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form.control));
}

void createWindow(ControlPeer &peer, HWND parent)
{
    const RECT rect = clientRectOf(peer.control);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (peer.visible ? WS_VISIBLE : 0)
        | (peer.isButton() ? WS_TABSTOP | BS_OWNERDRAW : WS_CLIPCHILDREN);
    peer.hwnd = CreateWindowExW(0, peer.isButton() ? L"BUTTON" : ControlClass, wide(peer.caption),
        style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
        instance(), nullptr);
    SetWindowLongPtrW(peer.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer.control));
    if (peer.isButton()) {
        static_cast<ButtonPeer &>(peer).systemProcedure
            = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                peer.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProcedure)));
    }
    // A new child window goes beneath its siblings; a control made later lies above.
    SetWindowPos(peer.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void showForm(TForm *form)
{
    HWND hwnd = form->peer().hwnd;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    const std::vector<TControl *> stops = tabStopsOf(form);
    if (!stops.empty())
        SetFocus(stops.front()->peer().hwnd);
    UpdateWindow(hwnd);
}

int runMessageLoop(TForm *main)
{
    mainWindow = main->peer().hwnd;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (formKey(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

POINT scrollOffsetOf(const TControl *control)
{
    if (control->peer().kind != ControlPeer::Kind::Form)
        return {};
    return peerOf<FormPeer>(control).scrolled;
}

SIZE textExtent(const TFont &font, const String &text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, fontHandle(font));
    SIZE size {};
    GetTextExtentPoint32W(dc, wide(text), wideLength(text), &size);
    // An italic last letter leans out beyond its advance; the text's room includes it.
    ABC last {};
    if (!text.empty() && GetCharABCWidthsW(dc, text.back(), text.back(), &last) && last.abcC < 0)
        size.cx -= last.abcC;
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

} // namespace Win32Windows
