// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TBitBtn.h"
#include "TControl.h"
#include "TShape.h"

#include <windows.h>

#include <map>
#include <vector>

class Accessible;
class TForm;

// What Windows shows for a control. A windowed control has a window of its own, made once
// it has a parent; a graphic control is painted by its parent's window, in the order the
// controls were created. The peer keeps the control's bounds in its parent's coordinates,
// as the layout gives them, whatever the window has scrolled.
struct ControlPeer
{
    enum class Kind { Form, Panel, GroupBox, StaticText, Label, Button, Shape };

    explicit ControlPeer(Kind kind);
    virtual ~ControlPeer();

    bool isWindowed() const { return kind != Kind::Label && kind != Kind::Shape; }
    bool isButton() const { return kind == Kind::Button; }
    bool isText() const { return kind == Kind::StaticText || kind == Kind::Label; }

    const Kind kind;
    TControl *control = nullptr;
    HWND hwnd = nullptr;
    RECT bounds {};
    bool visible = true;
    bool hasOwnFont = false;
    TFont font;
    TAlignment alignment = taLeftJustify;
    String caption;
    TControl *labelledBy = nullptr;
    String accessibleName;
    String accessibleDescription;
    // Every control that has this one as its parent, in the order they were given it.
    std::vector<TControl *> children;
    // Made when assistive technology first asks; it outlives the peer while it is in use.
    Accessible *accessible = nullptr;
};

struct ButtonPeer : ControlPeer
{
    ButtonPeer()
        : ControlPeer(Kind::Button)
    {
    }

    WNDPROC systemProcedure = nullptr;
    bool cancel = false;
    bool toggle = false;
    bool toggledOn = false;
    bool spaceHeld = false;
    TBitBtnKind glyph = bkCustom;
};

struct ShapePeer : ControlPeer
{
    ShapePeer()
        : ControlPeer(Kind::Shape)
    {
    }

    TShapeType shape = stRectangle;
    TColor brushColor = clWhite;
};

struct FormPeer : ControlPeer
{
    FormPeer();
    ~FormPeer() override;

    TColor color = clBtnFace;
    TColor brushColor = clBtnFace;
    POINT scrolled {};
    std::map<TControl *, int> tabOrders;
    HWND focus = nullptr; // the control that has the focus while the window is inactive
    HICON smallIcon = nullptr;
};

template <class Peer = ControlPeer> Peer &peerOf(const TControl *control)
{
    return static_cast<Peer &>(control->peer());
}

// A text as Windows' wide-character functions take it.
inline const wchar_t *wide(const String &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

// The control a window of ours shows, or null.
TControl *controlOfWindow(HWND hwnd);

COLORREF toColorRef(TColor color);

// The font a control draws with: its own, else its parent's.
const TFont &fontOf(const TControl *control);
HFONT fontHandle(const TFont &font);
// The colour a control's text stands on: its window's colour.
TColor backgroundOf(const TControl *control);

// Where a control lies in its parent window's client area, and on the screen.
RECT clientRectOf(const TControl *control);
RECT screenRectOf(const TControl *control);
// The window a control is shown in: its own, or its parent's for a graphic control.
HWND windowOf(const TControl *control);

// Has a control painted anew: its own window, or its place in its parent's.
void repaint(const TControl *control);
