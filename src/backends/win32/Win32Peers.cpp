// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' platform half on Windows: each control keeps what it is told in its peer,
// and has its window (or its parent's, for a graphic control) show it.
#include "Win32Peers.h"

#include "Accessible.h"
#include "Announcement.h"
#include "Icons.h"
#include "ProgramError.h"
#include "TApplication.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TStaticText.h"
#include "Win32Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Gives a text control the size of its caption in its font, keeping its left edge (its
// right edge when a label is right-justified).
void fitToText(TControl *control)
{
    ControlPeer &peer = peerOf(control);
    const SIZE text = Win32Windows::textExtent(fontOf(control), peer.caption);
    // The margin lies on both sides of the text, so it counts twice in the width and in the
    // height; a label has none.
    const int margin = peer.kind == ControlPeer::Kind::StaticText ? TStaticText::Margin : 0;
    const int width = text.cx + 2 * margin;
    const int height = text.cy + 2 * margin;
    int left = control->left();
    // A right-justified label grows to the left: with its right edge at 110 and a caption 60 wide,
    // left becomes 50 and the right edge stays at 110. A static text keeps its left edge whatever
    // its alignment.
    if (peer.kind == ControlPeer::Kind::Label && peer.alignment == taRightJustify)
        left = peer.bounds.right - width;
    control->setBounds(left, control->top(), width, height);
}

void setTextCaption(TControl *control, const String &caption)
{
    ControlPeer &peer = peerOf(control);
    if (caption == peer.caption)
        return;
    // The caption has to be stored before the fit, which measures the peer's copy. The repaint is
    // needed even so, since a new caption of the same size leaves the bounds equal and setBoundsOf
    // then does nothing.
    peer.caption = caption;
    fitToText(control);
    repaint(control);
    Accessible::nameChanged(control);
}

void setTextAlignment(TControl *control, TAlignment alignment)
{
    peerOf(control).alignment = alignment;
    fitToText(control);
    repaint(control);
}

// Gives a windowed control its window once its parent has one, and then its windowed
// children theirs.
void realize(TControl *control)
{
    ControlPeer &peer = peerOf(control);
    // Calling this again is harmless: a control that has its window keeps it, and the walk goes on
    // to its children.
    if (peer.isWindowed() && !peer.hwnd && control->parent() && peerOf(control->parent()).hwnd)
        Win32Windows::createWindow(peer, peerOf(control->parent()).hwnd);
    // Reached by graphic controls, and by windowed ones whose parent has no window yet. The latter
    // get theirs when the walk comes down from an ancestor that has just been given its own.
    if (!peer.hwnd)
        return;
    for (TControl *child : peer.children)
        realize(child);
}

// Puts a control's window where its bounds say, or repaints where a graphic control was
// and is.
void place(TControl *control, const RECT &before)
{
    ControlPeer &peer = peerOf(control);
    // A form's bounds are the outer ones that setDesignedBounds gives its window, not a place
    // within a parent.
    if (peer.kind == ControlPeer::Kind::Form)
        return;
    if (peer.hwnd) {
        const RECT rect = clientRectOf(control);
        SetWindowPos(peer.hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (!peer.isWindowed() && control->parent()) {
        if (HWND parent = peerOf(control->parent()).hwnd) {
            // The old bounds are in the parent's unscrolled coordinates, and the window wants them
            // scrolled: with the content scrolled down by 30, a top of 100 lies at 70. The old
            // place is invalidated here and the new one by repaint, so no trace of the control
            // stays behind.
            const POINT offset = Win32Windows::scrollOffsetOf(control->parent());
            RECT old = before;
            OffsetRect(&old, -offset.x, -offset.y);
            InvalidateRect(parent, &old, FALSE);
            repaint(control);
        }
    }
}

void setBoundsOf(TControl *control, int left, int top, int width, int height)
{
    ControlPeer &peer = peerOf(control);
    const RECT before = peer.bounds;
    // A negative size counts as zero, so right is never less than left: left 10 with width -5
    // gives right 10. The new bounds are stored before place, which reads them from the peer.
    peer.bounds = { left, top, left + std::max(width, 0), top + std::max(height, 0) };
    if (EqualRect(&before, &peer.bounds))
        return;
    place(control, before);
}

} // namespace

// ControlPeer

ControlPeer::ControlPeer(Kind kind)
    : kind(kind)
{
}

ControlPeer::~ControlPeer()
{
    // The accessibility object may outlive the peer, so it is cut loose first, while the peer is
    // still whole.
    Accessible::disconnect(*this);
    // Windows destroys child windows along with their parent, so the handle kept here may already
    // be dead; IsWindow keeps it from being destroyed twice.
    if (hwnd && IsWindow(hwnd))
        DestroyWindow(hwnd);
}

FormPeer::FormPeer()
    : ControlPeer(Kind::Form)
{
    // A form counts as having a font of its own, so a control that inherits its font need look no
    // further up than its form.
    hasOwnFont = true;
}

FormPeer::~FormPeer()
{
    if (smallIcon)
        DestroyIcon(smallIcon);
}

void stopWithProgramError(const String &line)
{
    // A program started from Explorer or the Start menu has no standard error: the line is
    // shown in a message box there. Where a caller has given it one, it goes there, as on Linux.
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    // GetStdHandle gives null when the program has no such handle and INVALID_HANDLE_VALUE when
    // the call fails; both lead to the message box.
    if (errors && errors != INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s\n", toUtf8(line).c_str());
        // Flushed by hand, since _Exit need not write out what is still buffered. It runs no
        // destructors or exit handlers either, so the program ends here with its windows and peers
        // as they are.
        std::fflush(stderr);
    } else {
        MessageBoxW(nullptr, wide(line), L"Kalvoranz", MB_OK | MB_ICONERROR);
    }
    std::_Exit(EXIT_FAILURE);
}

// TControl

TControl::TControl(TComponent *owner, ControlPeer *peer)
    : TComponent(owner)
    , m_peer(peer)
{
    // The peer is made before its control, so the link back is set here, ahead of the bodies of
    // the derived constructors.
    m_peer->control = this;
}

TControl::~TControl()
{
    if (m_parent) {
        // Taken off the parent's list, or realize would later walk over a control that is gone. A
        // graphic control has no window to vanish with it, so its place in the parent is
        // repainted; m_parent is still set for that.
        auto &siblings = peerOf(m_parent).children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (!m_peer->isWindowed() && m_visible)
            repaint(this);
    }
}

void TControl::setName(const String &name)
{
    TComponent::setName(name);
}

void TControl::setParent(TWinControl *parent)
{
    if (parent == m_parent)
        return;
    if (m_parent) {
        // Done while m_parent is still the old parent, as the place to clear is in that one's
        // window.
        if (!m_peer->isWindowed())
            repaint(this);
        auto &siblings = peerOf(m_parent).children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (!parent)
        return;
    // Added at the end, so a control that leaves a parent and comes back is painted after its
    // siblings.
    peerOf(parent).children.push_back(this);
    if (m_peer->hwnd)
        SetParent(m_peer->hwnd, peerOf(parent).hwnd);
    realize(this);
    if (m_peer->isText())
        fitToText(this); // in the font it now inherits
    // Needed although fitToText may have placed the control: bounds set before there was a parent
    // have reached no window, and setBoundsOf does nothing when they are unchanged.
    place(this, m_peer->bounds);
}

int TControl::left() const
{
    // Read from the peer and not from the window, so it holds before there is a window and does
    // not change as the parent scrolls.
    return int(m_peer->bounds.left);
}
int TControl::top() const
{
    return int(m_peer->bounds.top);
}
int TControl::width() const
{
    return int(m_peer->bounds.right - m_peer->bounds.left);
}
int TControl::height() const
{
    return int(m_peer->bounds.bottom - m_peer->bounds.top);
}
void TControl::setLeft(int left)
{
    // Moves the control and keeps its width: from left 10 and width 50, setLeft(20) takes the
    // right edge from 60 to 70. setWidth and setHeight move the right or bottom edge instead.
    setBoundsOf(this, left, top(), width(), height());
}
void TControl::setTop(int top)
{
    setBoundsOf(this, left(), top, width(), height());
}
void TControl::setWidth(int width)
{
    setBoundsOf(this, left(), top(), width, height());
}
void TControl::setHeight(int height)
{
    setBoundsOf(this, left(), top(), width(), height);
}

void TControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_peer->visible = visible;
    // For a form only the flags change here; its window is brought up by show.
    if (m_peer->kind == ControlPeer::Kind::Form)
        return;
    // SW_SHOWNA shows the window without activating it, so the focus stays where it is. A graphic
    // control appears or vanishes when its parent's window is repainted.
    if (m_peer->hwnd)
        ShowWindow(m_peer->hwnd, visible ? SW_SHOWNA : SW_HIDE);
    else
        repaint(this);
    Accessible::stateChanged(this);
}

void TControl::setFont(const TFont &font)
{
    m_peer->font = font;
    // From now on the control no longer follows its parent's font.
    m_peer->hasOwnFont = true;
    if (m_peer->isText())
        fitToText(this);
    repaint(this);
}

void TControl::setAccessibleName(const String &name)
{
    if (name == m_peer->accessibleName)
        return;
    m_peer->accessibleName = name;
    Accessible::nameChanged(this);
}

void TControl::setAccessibleDescription(const String &description)
{
    if (description == m_peer->accessibleDescription)
        return;
    m_peer->accessibleDescription = description;
    Accessible::descriptionChanged(this);
}

// TLabel and TStaticText

TLabel::TLabel(TComponent *owner)
    : TGraphicControl(owner, new ControlPeer(ControlPeer::Kind::Label))
{
}

String TLabel::caption() const
{
    return peer().caption;
}
void TLabel::setCaption(const String &caption)
{
    setTextCaption(this, caption);
}
TAlignment TLabel::alignment() const
{
    return peer().alignment;
}
void TLabel::setAlignment(TAlignment alignment)
{
    setTextAlignment(this, alignment);
}
void TLabel::setLabelledBy(TControl *labeller)
{
    peer().labelledBy = labeller;
}

TStaticText::TStaticText(TComponent *owner)
    : TWinControl(owner, new ControlPeer(ControlPeer::Kind::StaticText))
{
    // There is no parent to inherit a font from yet; setParent fits the text again once there is
    // one.
    fitToText(this);
}

String TStaticText::caption() const
{
    return peer().caption;
}
void TStaticText::setCaption(const String &caption)
{
    setTextCaption(this, caption);
}
TAlignment TStaticText::alignment() const
{
    return peer().alignment;
}
void TStaticText::setAlignment(TAlignment alignment)
{
    setTextAlignment(this, alignment);
}
void TStaticText::setLabelledBy(TControl *labeller)
{
    peer().labelledBy = labeller;
}

// TPanel and TGroupBox

TPanel::TPanel(TComponent *owner)
    : TWinControl(owner, new ControlPeer(ControlPeer::Kind::Panel))
{
    // No window exists yet, so this only fills in the peer's bounds; setParent places the window
    // by them later.
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

TGroupBox::TGroupBox(TComponent *owner)
    : TWinControl(owner, new ControlPeer(ControlPeer::Kind::GroupBox))
{
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

String TGroupBox::caption() const
{
    return peer().caption;
}
void TGroupBox::setCaption(const String &caption)
{
    // A group box keeps its size whatever its caption, so nothing is fitted here.
    peer().caption = caption;
    repaint(this);
    Accessible::nameChanged(this);
}

// TButton and TBitBtn

TButton::TButton(TComponent *owner)
    : TButton(owner, new ButtonPeer)
{
}

TButton::TButton(TComponent *owner, ControlPeer *peer)
    : TWinControl(owner, peer)
{
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

bool TButton::cancel() const
{
    return peerOf<ButtonPeer>(this).cancel;
}
void TButton::setCancel(bool cancel)
{
    peerOf<ButtonPeer>(this).cancel = cancel;
}
void TButton::setToggledOn(bool on)
{
    auto &button = peerOf<ButtonPeer>(this);
    // The first call counts as a change even when it sets false, because it turns a plain button
    // into a toggle: on a new button setToggledOn(false) is announced, and the same call again is
    // not.
    const bool changed = !button.toggle || on != button.toggledOn;
    button.toggle = true;
    button.toggledOn = on;
    if (changed)
        Accessible::stateChanged(this);
}
void TButton::showCaption()
{
    ControlPeer &button = peer();
    button.caption = shownCaption();
    // Without a window the caption just waits in the peer.
    if (button.hwnd)
        SetWindowTextW(button.hwnd, wide(button.caption));
    repaint(this);
    Accessible::nameChanged(this);
}

TBitBtn::TBitBtn(TComponent *owner)
    : TButton(owner, new ButtonPeer)
{
}

void TBitBtn::showGlyph()
{
    peerOf<ButtonPeer>(this).glyph = m_kind;
    repaint(this);
}

// TShape

TShape::TShape(TComponent *owner)
    : TGraphicControl(owner, new ShapePeer)
{
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

void TShape::showFigure()
{
    auto &shape = peerOf<ShapePeer>(this);
    shape.shape = m_shape;
    shape.brushColor = m_brushColor;
    repaint(this);
}

// TForm

TForm::TForm(TComponent *owner)
    : TWinControl(owner, new FormPeer)
{
    // A form's window is made at once and not by realize, which needs a parent with a window. The
    // form's other methods therefore use the handle unchecked, and controls given this form as
    // parent get their windows straight away.
    Win32Windows::createForm(peerOf<FormPeer>(this));
}

TForm::~TForm() = default;

String TForm::caption() const
{
    return peer().caption;
}
void TForm::setCaption(const String &caption)
{
    peer().caption = caption;
    SetWindowTextW(peer().hwnd, wide(caption));
}

void TForm::setDesignedBounds(int left, int top, int width, int height)
{
    peer().bounds = { left, top, left + width, top + height };
    // SetWindowPos takes the outer size, so the frame and title bar are within width and height.
    SetWindowPos(peer().hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::setColor(TColor color)
{
    peerOf<FormPeer>(this).color = color;
    InvalidateRect(peer().hwnd, nullptr, TRUE);
}

void TForm::setBrushColor(TColor color)
{
    peerOf<FormPeer>(this).brushColor = color;
    InvalidateRect(peer().hwnd, nullptr, TRUE);
}

void TForm::setIcon(const String &name)
{
    auto &form = peerOf<FormPeer>(this);
    // The old icon is destroyed only after the window has been given the new one, so the window is
    // not left with a dead handle. The peer owns the icon it holds.
    HICON old = form.smallIcon;
    form.smallIcon = Icons::load(name, GetSystemMetrics(SM_CXSMICON));
    SendMessageW(form.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(form.smallIcon));
    if (old)
        DestroyIcon(old);
}

void TForm::setTabOrder(TControl *control, int tabOrder)
{
    // A second call for the same control replaces its earlier order.
    peerOf<FormPeer>(this).tabOrders[control] = tabOrder;
}

void TForm::show()
{
    Win32Windows::showForm(this);
}

void TForm::close()
{
    // Posted, not sent: the call returns at once and the message loop closes the window later, so
    // a handler of this form that calls close can finish first.
    PostMessageW(peer().hwnd, WM_CLOSE, 0, 0);
}

void TForm::announce(const String &message)
{
    Announcement::say(peer().hwnd, message);
}

// TApplication

struct ApplicationPeer
{
    ApplicationPeer()
    {
        // The controls hand their accessibility objects to other programs through COM.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // This runs in TApplication's constructor, so the application has to be made before the
        // first form, whose constructor creates a window.
        Win32Windows::registerClasses();
        icon = Icons::load(u"application", GetSystemMetrics(SM_CXICON));
    }
    ~ApplicationPeer()
    {
        if (icon)
            DestroyIcon(icon);
        // Balances CoInitializeEx and comes last, after the icon is released.
        CoUninitialize();
    }

    HICON icon = nullptr;
};

TApplication::TApplication(const char *)
    : m_peer(std::make_unique<ApplicationPeer>())
{
}

// Defaulted here, where ApplicationPeer is a complete type, as deleting it requires.
TApplication::~TApplication() = default;

int TApplication::run()
{
    // With no forms there is no window whose closing could end the message loop, so it is not
    // started. Otherwise the first form in the list is the main one.
    if (m_forms.empty())
        return 0;
    TForm *main = m_forms.front().get();
    // The window only borrows the big icon; the application's peer owns it and destroys it at the
    // end.
    SendMessageW(main->peer().hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_peer->icon));
    main->show();
    return Win32Windows::runMessageLoop(main);
}
