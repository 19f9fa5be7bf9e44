// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"
#include "Dpi.h"
#include "Icons.h"
#include "TControl.h"

#include <windows.h>

class Accessible;
class TForm;

// What Windows shows for a control, whichever of the layer's peers it is. A windowed control
// has a window of our own class, made once its parent has one; a graphic control is painted
// by its parent's window, in the order the controls were given their parent. The control
// keeps its bounds in its parent's coordinates, as the layout gives them, whatever the window
// has scrolled; its window's are the device's, at the window's density (Scale).
class Win32Peer
{
public:
    virtual ~Win32Peer();
    Win32Peer(const Win32Peer &) = delete;
    Win32Peer &operator=(const Win32Peer &) = delete;

    TControl &control() const { return m_control; }
    bool isWindowed() const { return m_traits.windowed; }
    bool isTabStop() const { return m_traits.tabStop; }
    HWND hwnd() const { return m_hwnd; }
    Win32Peer *parent() const { return m_parent; }

    // The density of the window the control is on.
    virtual Scale scale() const { return m_parent ? m_parent->scale() : Scale(); }
    // Where the control lies in its parent window's client area, and on the screen.
    RECT clientRect() const { return inParentWindow(m_control.bounds()); }
    RECT screenRect() const;
    // Where a rectangle in the control's own coordinates shows on the screen.
    virtual RECT onScreen(const Backend::Rect &own) const;
    // The window the control is shown in: its own, or its parent's for a graphic control.
    HWND window() const;
    // How far the control's content has scrolled, in device pixels: a window's, else none.
    virtual POINT scrollOffset() const { return {}; }
    // Whether the keyboard focus is in the control now, as Windows has it.
    virtual bool hasFocus() const { return m_hwnd && GetFocus() == m_hwnd; }

    // The window has gone: the peer no longer has one.
    void windowDestroyed() { m_hwnd = nullptr; }

    // Made when assistive technology first asks; it outlives the peer while it is in use.
    Accessible *accessible = nullptr;

    // The peer of a control, or of a window of ours; null for any other.
    static Win32Peer *of(const TControl *control);
    static Win32Peer *ofWindow(HWND hwnd);

protected:
    Win32Peer(TControl &control, const Backend::PeerTraits &traits);

    // What the layer asks of either kind of peer (Backend::ControlPeer).
    void attach(Backend::ControlPeer *parent);
    void place(const Backend::Rect &bounds);
    void showWindow(bool visible);
    Backend::Size extentOf(std::u16string_view text) const;
    void invalidate();
    void focus();
    void tellAssistiveTechnology(Backend::AccessibleChange change) const;

    // A rectangle in the parent's coordinates as it lies in the parent's window, scrolled.
    RECT inParentWindow(const Backend::Rect &rect) const;
    // Gives a windowed control its window once its parent has one, then its windowed
    // children theirs.
    void realize();
    // Places the control's window, and those of its windowed children, where the layout and
    // the density say.
    void placeAll();
    void setWindow(HWND hwnd) { m_hwnd = hwnd; }

private:
    TControl &m_control;
    const Backend::PeerTraits m_traits;
    HWND m_hwnd = nullptr;
    Win32Peer *m_parent = nullptr;
    // Where a graphic control was last placed, so that a move repaints only what it leaves.
    Backend::Rect m_placed;

    void placeWindow();
};

// The layer's peer of either kind, shown by Win32Peer.
template <class Interface> class Win32PeerOf : public Interface, public Win32Peer
{
public:
    void setParent(Backend::ControlPeer *parent) override { attach(parent); }
    void setName(const String &) override { }
    void setBounds(const Backend::Rect &bounds) override { place(bounds); }
    void setVisible(bool visible) override { showWindow(visible); }
    void setFont(const TFont &) override { repaint(); }
    Backend::Size textExtent(std::u16string_view text) const override { return extentOf(text); }
    void repaint() override { invalidate(); }
    void takeFocus() override { focus(); }
    void accessibleChanged(Backend::AccessibleChange change) override
    {
        tellAssistiveTechnology(change);
    }

protected:
    using Win32Peer::Win32Peer;
};

// A control's peer.
class Win32ControlPeer final : public Win32PeerOf<Backend::ControlPeer>
{
public:
    Win32ControlPeer(TControl &control, const Backend::PeerTraits &traits)
        : Win32PeerOf(control, traits)
    {
    }
};

// A window's peer: its top-level window, which the user moves, sizes and scrolls.
class Win32FormPeer final : public Win32PeerOf<Backend::FormPeer>
{
public:
    explicit Win32FormPeer(TForm &form);

    TForm &form() const { return m_form; }

    // The window is placed by its designed bounds and the user, shown by show().
    void setBounds(const Backend::Rect &) override { }
    void setVisible(bool) override { }
    void repaint() override;
    void setCaption(const String &caption) override;
    void setIcon(const String &name) override;
    void setDesignedBounds(const Backend::Rect &outer) override;
    void show() override;
    void close() override;
    void announce(const String &message) override;
    Backend::Rect visibleContent() const override;
    void scrollTo(Backend::Point position) override;

    Scale scale() const override { return m_scale; }
    POINT scrollOffset() const override { return scrolled; }
    // The window's object is its client area, which the user sizes, not the layout.
    RECT onScreen(const Backend::Rect &) const override { return screenRect(); }
    // A window has the focus while it is the one the user works in.
    bool hasFocus() const override { return GetForegroundWindow() == hwnd(); }
    // The window has moved to a screen of another density: its controls and fonts follow,
    // its client area keeps its size in layout pixels, and it lies where Windows suggests.
    void changeScale(const Scale &scale, const RECT &suggested);

    POINT scrolled {};

private:
    // The frame Windows gives the window at a density, on each side.
    RECT frame(const Scale &scale) const;
    // The outer size of a window whose client area has that size in layout pixels.
    SIZE outerSize(Backend::Size client) const;
    // The client area's size, the scroll bars' room included, in device pixels.
    SIZE clientSize() const;
    // Places the window at a point, its client area that size in layout pixels.
    void placeWithClient(POINT at, Backend::Size client);
    void placeByVisibleFrame();
    void showIcons();

    TForm &m_form;
    Scale m_scale;
    // Where the window's frame is designed to be, in device pixels.
    Backend::Point m_designedPlace;
    String m_iconName;
    Icons::Icon m_smallIcon;
    Icons::Icon m_bigIcon;
};

// A text as Windows' wide-character functions take it.
inline const wchar_t *wide(const String &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

COLORREF toColorRef(TColor color);
// The font that serves a classic face at a density.
HFONT fontHandle(const TFont &font, const Scale &scale);
