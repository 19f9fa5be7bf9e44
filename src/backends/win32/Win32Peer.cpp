// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32Peer.h"

#include "Accessible.h"
#include "Announcement.h"
#include "Icons.h"
#include "Placement.h"
#include "TForm.h"
#include "Win32Windows.h"

#include <dwmapi.h>

namespace {

// The Desktop Window Manager's functions, where Windows has it.
template <class Function> Function dwmFunction(const char *name)
{
    static const HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return dwm ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(dwm, name)))
               : nullptr;
}

using DwmGetWindowAttribute = HRESULT(WINAPI *)(HWND, DWORD, void *, DWORD);
using DwmSetWindowAttribute = HRESULT(WINAPI *)(HWND, DWORD, const void *, DWORD);

// Hides a shown window from the screen, or shows it again; whether that could be done.
bool cloak(HWND hwnd, BOOL cloaked)
{
    static const auto set = dwmFunction<DwmSetWindowAttribute>("DwmSetWindowAttribute");
    return set && SUCCEEDED(set(hwnd, DWMWA_CLOAK, &cloaked, sizeof(cloaked)));
}

// The window's frame as the user sees it, on the screen; false where Windows cannot tell.
bool visibleFrame(HWND hwnd, RECT &frame)
{
    static const auto get = dwmFunction<DwmGetWindowAttribute>("DwmGetWindowAttribute");
    return get && SUCCEEDED(get(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(frame)));
}

Backend::Rect toRect(const RECT &rect)
{
    return { int(rect.left), int(rect.top), int(rect.right - rect.left),
        int(rect.bottom - rect.top) };
}

// The work area of the monitor nearest to the rectangle: the screen without its task bars.
Backend::Rect workArea(const RECT &around)
{
    MONITORINFO monitor {};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &monitor))
        return toRect(around);
    return toRect(monitor.rcWork);
}

} // namespace

Win32Peer::Win32Peer(TControl &control, const Backend::PeerTraits &traits)
    : m_control(control)
    , m_traits(traits)
{
}

Win32Peer::~Win32Peer()
{
    Accessible::disconnect(*this);
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    else if (!isWindowed() && m_parent && m_control.visible())
        invalidate();
}

Win32Peer *Win32Peer::of(const TControl *control)
{
    return control ? dynamic_cast<Win32Peer *>(&control->peer()) : nullptr;
}

void Win32Peer::attach(Backend::ControlPeer *parent)
{
    if (!isWindowed() && m_parent)
        invalidate();
    m_parent = dynamic_cast<Win32Peer *>(parent);
    if (m_hwnd)
        SetParent(m_hwnd, m_parent ? m_parent->hwnd() : nullptr);
    realize();
}

void Win32Peer::realize()
{
    if (isWindowed() && !m_hwnd && m_parent && m_parent->hwnd())
        m_hwnd = Win32Windows::createWindow(*this, m_parent->hwnd());
    if (!m_hwnd)
        return;
    if (const auto *container = dynamic_cast<const TWinControl *>(&m_control)) {
        for (TControl *child : container->controls())
            of(child)->realize();
    }
}

RECT Win32Peer::inParentWindow(const Backend::Rect &bounds) const
{
    RECT rect = scale().toDevice(bounds);
    if (m_parent) {
        const POINT offset = m_parent->scrollOffset();
        OffsetRect(&rect, -offset.x, -offset.y);
    }
    return rect;
}

HWND Win32Peer::window() const
{
    if (isWindowed())
        return m_hwnd;
    return m_parent ? m_parent->hwnd() : nullptr;
}

RECT Win32Peer::screenRect() const
{
    RECT rect {};
    HWND hwnd = window();
    if (!hwnd)
        return rect;
    // A windowed control's client area: a form's frame is the system's, not the control's.
    if (isWindowed())
        GetClientRect(hwnd, &rect);
    else
        rect = clientRect();
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

// The control's whole box lies where its window or its place on the parent is, which the
// parent's coordinates round; a part of it (a shape's figure) where the control's painting
// puts it, from the box's top left corner at the scale.
RECT Win32Peer::onScreen(const Backend::Rect &own) const
{
    const RECT box = screenRect();
    if (own == Backend::Rect { 0, 0, m_control.width(), m_control.height() })
        return box;
    RECT rect = scale().toDevice(own);
    OffsetRect(&rect, box.left, box.top);
    return rect;
}

void Win32Peer::placeWindow()
{
    const RECT rect = clientRect();
    RECT placed;
    GetWindowRect(m_hwnd, &placed);
    MapWindowPoints(nullptr, GetParent(m_hwnd), reinterpret_cast<POINT *>(&placed), 2);
    if (EqualRect(&placed, &rect))
        return;
    SetWindowPos(m_hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Peer::placeAll()
{
    if (m_hwnd && m_parent)
        placeWindow();
    if (const auto *container = dynamic_cast<const TWinControl *>(&m_control)) {
        for (TControl *child : container->controls())
            of(child)->placeAll();
    }
}

void Win32Peer::place(const Backend::Rect &bounds)
{
    if (m_hwnd) {
        placeWindow();
        return;
    }
    // A graphic control: where it was and where it is now are painted anew.
    if (HWND parent = window(); parent && IsWindowVisible(parent)) {
        const RECT left = inParentWindow(m_placed);
        InvalidateRect(parent, &left, FALSE);
        invalidate();
    }
    m_placed = bounds;
}

void Win32Peer::showWindow(bool visible)
{
    if (m_hwnd)
        ShowWindow(m_hwnd, visible ? SW_SHOWNA : SW_HIDE);
    else
        invalidate();
}

Backend::Size Win32Peer::extentOf(std::u16string_view text) const
{
    const Scale scale = this->scale();
    const SIZE size = Win32Windows::textExtent(m_control.font(), scale, text);
    return { scale.extentToLayout(int(size.cx)), scale.extentToLayout(int(size.cy)) };
}

void Win32Peer::invalidate()
{
    // A window not shown is painted whole when it shows.
    HWND hwnd = window();
    if (!hwnd || !IsWindowVisible(hwnd))
        return;
    if (isWindowed()) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    const RECT rect = clientRect();
    InvalidateRect(hwnd, &rect, FALSE);
}

void Win32Peer::focus()
{
    if (m_hwnd)
        SetFocus(m_hwnd);
}

void Win32Peer::tellAssistiveTechnology(Backend::AccessibleChange change) const
{
    Accessible::changed(*this, change);
}

// The window

Win32FormPeer::Win32FormPeer(TForm &form)
    : Win32PeerOf(form, {})
    , m_form(form)
{
    Win32Windows::registerClasses();
    setWindow(Win32Windows::createWindow(*this, nullptr));
    m_scale = Dpi::ofWindow(hwnd());
}

void Win32FormPeer::repaint()
{
    if (IsWindowVisible(hwnd()))
        InvalidateRect(hwnd(), nullptr, TRUE);
}

void Win32FormPeer::setCaption(const String &caption)
{
    SetWindowTextW(hwnd(), wide(caption));
}

void Win32FormPeer::setIcon(const String &name)
{
    m_iconName = name;
    showIcons();
}

// The window's own icon in its title bar, the application's where Windows shows a large
// one (Alt+Tab), each at the density's size; given before the window shows, so that its
// frame is not drawn twice.
void Win32FormPeer::showIcons()
{
    const auto show = [this](WPARAM which, const String &name, int size, Icons::Icon &kept) {
        Icons::Icon shown = Icons::load(name, Dpi::systemMetric(size, m_scale));
        SendMessageW(hwnd(), WM_SETICON, which, reinterpret_cast<LPARAM>(shown.get()));
        // The icon shown before is destroyed only now that the window no longer shows it.
        kept = std::move(shown);
    };
    show(ICON_SMALL, m_iconName, SM_CXSMICON, m_smallIcon);
    show(ICON_BIG, u"application", SM_CXICON, m_bigIcon);
}

RECT Win32FormPeer::frame(const Scale &scale) const
{
    return Dpi::frame(DWORD(GetWindowLongW(hwnd(), GWL_STYLE)),
        DWORD(GetWindowLongW(hwnd(), GWL_EXSTYLE)), scale);
}

SIZE Win32FormPeer::outerSize(Backend::Size client) const
{
    const RECT frame = this->frame(m_scale);
    return { m_scale.toDevice(client.width) + frame.left + frame.right,
        m_scale.toDevice(client.height) + frame.top + frame.bottom };
}

// The designed bounds are the layout's, with the frame Windows gives at 96 dpi: at another
// density the client area keeps its size in layout pixels, and the frame is the density's.
// The window opens on the work area of the monitor nearest to its designed place
// (Placement::onArea).
void Win32FormPeer::setDesignedBounds(const Backend::Rect &outer)
{
    const RECT designedFrame = frame(Scale());
    const Backend::Size client { outer.width - designedFrame.left - designedFrame.right,
        outer.height - designedFrame.top - designedFrame.bottom };
    const SIZE size = outerSize(client);
    const Backend::Rect wanted { m_scale.toDevice(outer.left), m_scale.toDevice(outer.top),
        int(size.cx), int(size.cy) };
    m_designedPlace = { wanted.left, wanted.top };
    const Backend::Point place = Placement::onArea(
        wanted, workArea({ wanted.left, wanted.top, wanted.right(), wanted.bottom() }));
    placeWithClient({ place.x, place.y }, client);
}

// On Windows 10 and 11 the outer bounds include invisible borders to grip the window by,
// which Windows tells only once the window shows: it is then placed by its visible frame.
void Win32FormPeer::placeByVisibleFrame()
{
    RECT outer, visible;
    if (!GetWindowRect(hwnd(), &outer) || !visibleFrame(hwnd(), visible)
        || EqualRect(&outer, &visible))
        return;
    const Backend::Point place = Placement::onAreaByFrame(
        m_designedPlace, toRect(outer), toRect(visible), workArea(visible));
    SetWindowPos(
        hwnd(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Win32FormPeer::clientSize() const
{
    RECT client;
    GetClientRect(hwnd(), &client);
    const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
    if (style & WS_VSCROLL)
        client.right += Dpi::systemMetric(SM_CXVSCROLL, m_scale);
    if (style & WS_HSCROLL)
        client.bottom += Dpi::systemMetric(SM_CYHSCROLL, m_scale);
    return { client.right, client.bottom };
}

// The frame is what Windows says it gives the window at its density, or what it turns out to
// be where that differs (Wine draws every frame at the system's density).
void Win32FormPeer::placeWithClient(POINT at, Backend::Size client)
{
    const SIZE wanted { m_scale.toDevice(client.width), m_scale.toDevice(client.height) };
    SIZE outer = outerSize(client);
    const Scale scale = m_scale;
    SetWindowPos(hwnd(), nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // Moved onto a monitor of another density, the window has been placed anew for that.
    if (m_scale != scale)
        return;
    const SIZE shown = clientSize();
    if (shown.cx != wanted.cx || shown.cy != wanted.cy) {
        outer.cx += wanted.cx - shown.cx;
        outer.cy += wanted.cy - shown.cy;
        SetWindowPos(
            hwnd(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32FormPeer::changeScale(const Scale &scale, const RECT &suggested)
{
    if (scale == m_scale)
        return;
    const SIZE shown = clientSize();
    const Backend::Size client { m_scale.lengthToLayout(int(shown.cx)),
        m_scale.lengthToLayout(int(shown.cy)) };
    const Backend::Point content { m_scale.lengthToLayout(int(scrolled.x)),
        m_scale.lengthToLayout(int(scrolled.y)) };
    m_scale = scale;
    scrolled = { m_scale.toDevice(content.x), m_scale.toDevice(content.y) };
    placeAll();
    showIcons();
    placeWithClient({ suggested.left, suggested.top }, client);
    Win32Windows::updateScrollBars(*this);
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Backend::Rect Win32FormPeer::visibleContent() const
{
    RECT client;
    GetClientRect(hwnd(), &client);
    return { m_scale.lengthToLayout(int(scrolled.x)), m_scale.lengthToLayout(int(scrolled.y)),
        m_scale.lengthToLayout(int(client.right)), m_scale.lengthToLayout(int(client.bottom)) };
}

void Win32FormPeer::scrollTo(Backend::Point position)
{
    Win32Windows::scrollTo(*this, { m_scale.toDevice(position.x), m_scale.toDevice(position.y) });
}

// Cloaked while it is placed by its visible frame, the window is first seen at its place.
void Win32FormPeer::show()
{
    const bool cloaked = cloak(hwnd(), TRUE);
    ShowWindow(hwnd(), SW_SHOWNORMAL);
    placeByVisibleFrame();
    if (cloaked)
        cloak(hwnd(), FALSE);
    UpdateWindow(hwnd());
}

void Win32FormPeer::close()
{
    PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void Win32FormPeer::announce(const String &message)
{
    Announcement::say(hwnd(), message);
}
