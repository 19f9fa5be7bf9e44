// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32Peer.h"

#include "Accessible.h"
#include "Announcement.h"
#include "Icons.h"
#include "Placement.h"
#include "TForm.h"
#include "Win32Windows.h"

namespace {

RECT toRECT(const Backend::Rect &rect)
{
    return { rect.left, rect.top, rect.right(), rect.bottom() };
}

} // namespace

Win32Peer::Win32Peer(TControl &control, Backend::PeerKind kind)
    : m_control(control)
    , m_kind(kind)
{
}

Win32Peer::~Win32Peer()
{
    Accessible::disconnect(*this);
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    else if (!isWindowed() && m_parent && m_control.visible())
        repaint();
}

Win32Peer *Win32Peer::of(const TControl *control)
{
    return control ? dynamic_cast<Win32Peer *>(&control->peer()) : nullptr;
}

void Win32Peer::setParent(Backend::ControlPeer *parent)
{
    if (!isWindowed() && m_parent)
        repaint();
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
    RECT rect = toRECT(bounds);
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

void Win32Peer::setBounds(const Backend::Rect &bounds)
{
    if (m_hwnd) {
        const RECT rect = clientRect();
        SetWindowPos(m_hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // A graphic control: where it was and where it is now are painted anew.
    if (HWND parent = window()) {
        const RECT left = inParentWindow(m_placed);
        InvalidateRect(parent, &left, FALSE);
        repaint();
    }
    m_placed = bounds;
}

void Win32Peer::setVisible(bool visible)
{
    if (m_hwnd)
        ShowWindow(m_hwnd, visible ? SW_SHOWNA : SW_HIDE);
    else
        repaint();
}

void Win32Peer::setFont(const TFont &)
{
    repaint();
}

Backend::Size Win32Peer::textExtent(std::u16string_view text) const
{
    const SIZE size = Win32Windows::textExtent(m_control.font(), text);
    return { int(size.cx), int(size.cy) };
}

void Win32Peer::repaint()
{
    HWND hwnd = window();
    if (!hwnd)
        return;
    if (isWindowed()) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    const RECT rect = clientRect();
    InvalidateRect(hwnd, &rect, FALSE);
}

void Win32Peer::takeFocus()
{
    if (m_hwnd)
        SetFocus(m_hwnd);
}

void Win32Peer::accessibleChanged(Backend::AccessibleChange change)
{
    Accessible::changed(*this, change);
}

// The window

Win32FormPeer::Win32FormPeer(TForm &form)
    : Win32Peer(form, Backend::PeerKind::Panel)
{
    Win32Windows::registerClasses();
    setWindow(Win32Windows::createWindow(*this, nullptr));
}

TForm &Win32FormPeer::form() const
{
    return static_cast<TForm &>(control());
}

void Win32FormPeer::repaint()
{
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Win32FormPeer::setCaption(const String &caption)
{
    SetWindowTextW(hwnd(), wide(caption));
}

void Win32FormPeer::setIcon(const String &name)
{
    Icons::Icon shown = Icons::load(name, GetSystemMetrics(SM_CXSMICON));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(shown.get()));
    // The icon shown before is destroyed only now that the window no longer shows it.
    m_smallIcon = std::move(shown);
}

// The window opens on the work area of the monitor nearest to its designed place
// (Placement::onArea).
void Win32FormPeer::setDesignedBounds(const Backend::Rect &outer)
{
    const RECT wanted { outer.left, outer.top, outer.right(), outer.bottom() };
    MONITORINFO monitor {};
    monitor.cbSize = sizeof(monitor);
    Backend::Point place { outer.left, outer.top };
    if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT &work = monitor.rcWork;
        place = Placement::onArea(
            outer, { work.left, work.top, work.right - work.left, work.bottom - work.top });
    }
    SetWindowPos(hwnd(), nullptr, place.x, place.y, outer.width, outer.height,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

Backend::Rect Win32FormPeer::visibleContent() const
{
    RECT client;
    GetClientRect(hwnd(), &client);
    return { int(scrolled.x), int(scrolled.y), int(client.right), int(client.bottom) };
}

void Win32FormPeer::scrollTo(Backend::Point position)
{
    Win32Windows::scrollTo(*this, { position.x, position.y });
}

void Win32FormPeer::show()
{
    ShowWindow(hwnd(), SW_SHOWNORMAL);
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
