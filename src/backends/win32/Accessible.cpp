// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include "Caption.h"
#include "TButton.h"
#include "TForm.h"
#include "TShape.h"
#include "Win32Peer.h"
#include "Win32Windows.h"

#include <algorithm>

namespace {

// Copies by explicit length, so the text needs no terminator and may hold zeros. The BSTR belongs
// to whoever receives it, who frees it with SysFreeString.
BSTR toBstr(const String &text)
{
    return SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.data()), UINT(text.size()));
}

// A string answer: S_FALSE and no string where there is nothing to say.
HRESULT answerText(const String &text, BSTR *out)
{
    // The getters below leave the check of their out pointer to this place, so it must come before
    // the first write.
    if (!out)
        return E_INVALIDARG;
    *out = text.empty() ? nullptr : toBstr(text);
    return text.empty() ? S_FALSE : S_OK;
}

// The result of the lookup is dereferenced unchecked: call this only for a control that has its
// peer.
Win32Peer &peerOf(const TControl *control)
{
    return *Win32Peer::of(control);
}

// A form is told by isForm() before its kind is looked at. The switch has no default, so a kind
// without a case of its own ends as a plain client area.
long roleOf(const Win32Peer &peer)
{
    if (peer.isForm())
        return ROLE_SYSTEM_CLIENT;
    switch (peer.kind()) {
    case Backend::PeerKind::Panel:
        return ROLE_SYSTEM_PANE;
    case Backend::PeerKind::GroupBox:
        return ROLE_SYSTEM_GROUPING;
    case Backend::PeerKind::Label:
    case Backend::PeerKind::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case Backend::PeerKind::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case Backend::PeerKind::Shape:
        return ROLE_SYSTEM_GRAPHIC;
    }
    return ROLE_SYSTEM_CLIENT;
}

// Builds the state as a sum of independent bits, read afresh at each call. A visible toggle button
// that has the focus and is switched on, but not held down, gives FOCUSABLE, FOCUSED and CHECKED:
// 0x100000 + 0x4 + 0x10 = 0x100014.
long stateOf(const TControl *control)
{
    const Win32Peer &peer = peerOf(control);
    long state = control->showing() ? 0 : STATE_SYSTEM_INVISIBLE;
    if (peer.kind() == Backend::PeerKind::Label || peer.kind() == Backend::PeerKind::StaticText)
        state |= STATE_SYSTEM_READONLY;
    if (const auto *button = dynamic_cast<const TButton *>(control)) {
        state |= STATE_SYSTEM_FOCUSABLE;
        // GetFocus returns null when no window of this thread has the focus; without the first
        // test a button that has no window would then match it and count as focused.
        if (peer.hwnd() && GetFocus() == peer.hwnd())
            state |= STATE_SYSTEM_FOCUSED;
        if (button->isDown())
            state |= STATE_SYSTEM_PRESSED;
        if (button->isToggle() && button->isToggledOn())
            state |= STATE_SYSTEM_CHECKED;
    }
    if (peer.isForm()) {
        state |= STATE_SYSTEM_FOCUSABLE;
        if (GetForegroundWindow() == peer.hwnd())
            state |= STATE_SYSTEM_FOCUSED;
    }
    return state;
}

// Where a control shows on the screen; for a shape, its figure.
RECT locationOf(const TControl *control)
{
    const Win32Peer &peer = peerOf(control);
    RECT rect = peer.screenRect();
    if (const auto *shape = dynamic_cast<const TShape *>(control)) {
        // The figure's bounds are relative to the control, so they are scaled to device pixels
        // first and then moved by the control's screen position. A scaled figure from (8, 8) to
        // (40, 40) in a control at (100, 50) becomes (108, 58) to (140, 90).
        RECT figure = peer.scale().toDevice(shape->figureBounds());
        OffsetRect(&figure, rect.left, rect.top);
        rect = figure;
    }
    return rect;
}

// Takes over the reference the caller obtained from QueryInterface, without adding one. The client
// gives it up by clearing the variant.
VARIANT dispatchVariant(IDispatch *object)
{
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_DISPATCH;
    result.pdispVal = object;
    return result;
}

} // namespace

// Keeps a bare pointer to the control, which disconnect() clears. The reference the object starts
// with is the peer's: of() adds none after creating it.
Accessible::Accessible(TControl *control)
    : m_control(control)
{
}

// Creates the object at the first request and keeps it in the peer, so a control answers with the
// same object until disconnect(). The reference returned is borrowed; callers who pass it on go
// through QueryInterface, which counts it.
Accessible &Accessible::of(TControl *control)
{
    Win32Peer &peer = peerOf(control);
    if (!peer.accessible)
        peer.accessible = new Accessible(control);
    return *peer.accessible;
}

// Turns the control's object into the result a window gives to WM_GETOBJECT; wParam must be the
// one that came with that message. LresultFromObject takes references of its own, so the peer's
// stays untouched.
LRESULT Accessible::answer(Win32Peer &peer, WPARAM wParam)
{
    const LRESULT result = LresultFromObject(
        __uuidof(IAccessible), wParam, static_cast<IAccessible *>(&of(&peer.control())));
    // A failure is an error code, not an answer: the system's own object answers then.
    return FAILED(HRESULT(result)) ? 0 : result;
}

// Parts the object from its control while clients may still hold it. From then on the methods that
// need the control answer RPC_E_DISCONNECTED, and the last client's Release deletes the object.
void Accessible::disconnect(Win32Peer &peer)
{
    if (!peer.accessible)
        return;
    // Cleared before Release, because that call may delete the object.
    peer.accessible->m_control = nullptr;
    peer.accessible->Release();
    peer.accessible = nullptr;
}

// The list that child numbers, navigation and hit testing share. Only decorations are left out: a
// hidden control stays in and keeps its number, with INVISIBLE in its state. Of the controls A, a
// decoration and B, A is child 1 and B child 2. A control that can't hold others, or a
// disconnected object, gives an empty list.
std::vector<TControl *> Accessible::shownChildren() const
{
    std::vector<TControl *> shown;
    if (const auto *container = dynamic_cast<const TWinControl *>(m_control)) {
        for (TControl *child : container->controls()) {
            if (!child->isDecoration())
                shown.push_back(child);
        }
    }
    return shown;
}

// A windowed control reports as its window's client area; a graphic control as a child of
// its parent's, by its place among the parent's shown controls.
void Accessible::notify(const Win32Peer &peer, DWORD event)
{
    // Nobody reads a window before it shows: its objects are read as they are then.
    HWND window = peer.window();
    if (!window || !IsWindowVisible(GetAncestor(window, GA_ROOT)))
        return;
    // A windowed control whose handle does not exist yet reports nothing, rather than falling
    // through to the numbering for graphic controls.
    if (peer.isWindowed()) {
        if (peer.hwnd())
            NotifyWinEvent(event, peer.hwnd(), OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    TControl *parent = peer.control().parent();
    if (!parent || !peerOf(parent).hwnd() || peer.control().isDecoration())
        return;
    // Must be the same list get_accChild counts in, or a client would fetch the wrong control for
    // the event.
    const std::vector<TControl *> siblings = of(parent).shownChildren();
    const auto at = std::find(siblings.begin(), siblings.end(), &peer.control());
    // Child numbers start at 1, as 0 is CHILDID_SELF: the control at index 2 is reported as child
    // 3.
    if (at != siblings.end())
        NotifyWinEvent(event, peerOf(parent).hwnd(), OBJID_CLIENT, LONG(at - siblings.begin()) + 1);
}

void Accessible::changed(const Win32Peer &peer, Backend::AccessibleChange change)
{
    switch (change) {
    case Backend::AccessibleChange::Name:
        notify(peer, EVENT_OBJECT_NAMECHANGE);
        break;
    case Backend::AccessibleChange::Description:
        notify(peer, EVENT_OBJECT_DESCRIPTIONCHANGE);
        break;
    // These three are bits of the one state stateOf() builds, so a single event covers them and
    // the client reads the state again.
    case Backend::AccessibleChange::Visibility:
    case Backend::AccessibleChange::Pressed:
    case Backend::AccessibleChange::Checked:
        notify(peer, EVENT_OBJECT_STATECHANGE);
        break;
    }
}

// Only the object itself is asked about: children are objects of their own.
HRESULT Accessible::self(const VARIANT &child) const
{
    // Comes first, so that a caller which gets S_OK may use m_control without a test of its own.
    if (!m_control)
        return RPC_E_DISCONNECTED;
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
        return E_INVALIDARG;
    return S_OK;
}

// The three interfaces are answered with one and the same pointer, which COM requires for IUnknown
// so that clients can compare identities. Each success adds a reference the caller must release.
HRESULT Accessible::QueryInterface(REFIID id, void **object)
{
    if (!object)
        return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Accessible::AddRef()
{
    return ULONG(InterlockedIncrement(&m_references));
}

ULONG Accessible::Release()
{
    // The new count is kept in a local: after the delete the member can no longer be read.
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return ULONG(left);
}

// No type information is offered, and the other three IDispatch methods refuse. Clients call the
// IAccessible methods directly.
HRESULT Accessible::GetTypeInfoCount(UINT *count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}
HRESULT Accessible::GetTypeInfo(UINT, LCID, ITypeInfo **)
{
    return E_NOTIMPL;
}
HRESULT Accessible::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *)
{
    return E_NOTIMPL;
}
HRESULT Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *)
{
    return E_NOTIMPL;
}

HRESULT Accessible::get_accParent(IDispatch **parent)
{
    if (!parent)
        return E_INVALIDARG;
    *parent = nullptr;
    if (!m_control)
        return RPC_E_DISCONNECTED;
    // Every control with a parent answers with the parent's own object; only the topmost one goes
    // on to the system's object for its window.
    if (TControl *control = m_control->parent())
        return of(control).QueryInterface(IID_IDispatch, reinterpret_cast<void **>(parent));
    // A window's client area lies in the window the system describes.
    return AccessibleObjectFromWindow(peerOf(m_control).hwnd(), DWORD(OBJID_WINDOW), IID_IDispatch,
        reinterpret_cast<void **>(parent));
}

HRESULT Accessible::get_accChildCount(long *count)
{
    if (!count)
        return E_INVALIDARG;
    if (!m_control)
        return RPC_E_DISCONNECTED;
    *count = long(shownChildren().size());
    return S_OK;
}

HRESULT Accessible::get_accChild(VARIANT child, IDispatch **object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!m_control)
        return RPC_E_DISCONNECTED;
    if (child.vt != VT_I4)
        return E_INVALIDARG;
    // Built anew for each call, so a number holds only as long as the parent's controls stay as
    // they are.
    const std::vector<TControl *> shown = shownChildren();
    // With three children, 1 to 3 are accepted and 2 gives index 1. 0 is refused too: it means the
    // object itself, and would lead to an index before the first.
    if (child.lVal < 1 || std::size_t(child.lVal) > shown.size())
        return E_INVALIDARG;
    return of(shown[std::size_t(child.lVal) - 1])
        .QueryInterface(IID_IDispatch, reinterpret_cast<void **>(object));
}

HRESULT Accessible::get_accName(VARIANT child, BSTR *name)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText(m_control->accessibleName(), name);
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR *value)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    // No control has a value here: the empty text becomes a null string with S_FALSE.
    return answerText({}, value);
}

HRESULT Accessible::get_accDescription(VARIANT child, BSTR *description)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText(m_control->accessibleDescription(), description);
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (!role)
        return E_INVALIDARG;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = roleOf(peerOf(m_control));
    return S_OK;
}

HRESULT Accessible::get_accState(VARIANT child, VARIANT *state)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (!state)
        return E_INVALIDARG;
    VariantInit(state);
    state->vt = VT_I4;
    state->lVal = stateOf(m_control);
    return S_OK;
}

HRESULT Accessible::get_accHelp(VARIANT child, BSTR *help)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText({}, help);
}

HRESULT Accessible::get_accHelpTopic(BSTR *, VARIANT, long *)
{
    return DISP_E_MEMBERNOTFOUND;
}

// Only a button whose shown caption marks a letter has a shortcut: the letter S gives "Alt+S".
// Otherwise the text is empty and the answer S_FALSE.
HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    const auto *button = dynamic_cast<const TButton *>(m_control);
    const char16_t letter = button ? Caption::accelerator(button->shownCaption()) : 0;
    return answerText(letter ? String(u"Alt+") + letter : String(), shortcut);
}

// Three answers are possible: CHILDID_SELF if this control's window has the focus, the object of
// the child that has it or contains it, or an empty variant with S_FALSE.
HRESULT Accessible::get_accFocus(VARIANT *focus)
{
    if (!focus)
        return E_INVALIDARG;
    VariantInit(focus);
    if (!m_control)
        return RPC_E_DISCONNECTED;
    HWND focused = GetFocus();
    if (focused && focused == peerOf(m_control).hwnd()) {
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    for (TControl *child : shownChildren()) {
        HWND window = peerOf(child).hwnd();
        // IsChild also finds a focus deeper down. The client then asks the child returned here,
        // and so descends level by level. Children without a window are passed over.
        if (focused && window && (window == focused || IsChild(window, focused))) {
            IDispatch *object = nullptr;
            of(child).QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&object));
            *focus = dispatchVariant(object);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT Accessible::get_accSelection(VARIANT *selection)
{
    if (!selection)
        return E_INVALIDARG;
    VariantInit(selection);
    // Nothing can be selected, so a connected object leaves the variant empty.
    return m_control ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT Accessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    const auto *button = dynamic_cast<const TButton *>(m_control);
    if (!button)
        return answerText({}, action);
    // The text names what accDoDefaultAction() does; it is shown or spoken to the user, hence its
    // language.
    return answerText(button->isToggle() ? u"Umschalten" : u"Drücken", action);
}

HRESULT Accessible::accSelect(long flags, VARIANT child)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    TForm *form = m_control->parentForm();
    // The flags are compared as a whole: SELFLAG_TAKEFOCUS combined with any other flag is
    // declined, as is a control that is no tab stop or has no form.
    if (flags != SELFLAG_TAKEFOCUS || !m_control->isTabStop() || !form)
        return S_FALSE;
    // Goes through the form rather than setting the window focus directly, so the form learns
    // which control has it.
    form->setFocused(m_control);
    return S_OK;
}

HRESULT Accessible::accLocation(long *left, long *top, long *width, long *height, VARIANT child)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    // Screen pixels. Right and bottom lie just outside the rectangle, so the plain differences are
    // the size: 108 to 140 is 32 wide.
    const RECT rect = locationOf(m_control);
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

// Picks a list and an index, then hands out the object found there: the control's own children for
// first and last, its siblings for next and previous. At either end the answer is S_FALSE and an
// empty variant.
HRESULT Accessible::accNavigate(long direction, VARIANT start, VARIANT *end)
{
    if (const HRESULT fault = self(start); fault != S_OK)
        return fault;
    if (!end)
        return E_INVALIDARG;
    VariantInit(end);
    std::vector<TControl *> candidates;
    std::size_t index = 0;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        candidates = shownChildren();
        if (candidates.empty())
            return S_FALSE;
        index = direction == NAVDIR_FIRSTCHILD ? 0 : candidates.size() - 1;
        break;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
        if (!m_control->parent())
            return S_FALSE;
        candidates = of(m_control->parent()).shownChildren();
        const auto at = std::find(candidates.begin(), candidates.end(), m_control);
        // A decoration is not in its parent's list, so it has no neighbours.
        if (at == candidates.end())
            return S_FALSE;
        const std::size_t current = std::size_t(at - candidates.begin());
        // Tested before the index is computed, since it is unsigned and 0 - 1 would wrap around.
        // Of three siblings, index 2 has no next (3 >= 3) and index 0 no previous.
        if (direction == NAVDIR_NEXT ? current + 1 >= candidates.size() : current == 0)
            return S_FALSE;
        index = direction == NAVDIR_NEXT ? current + 1 : current - 1;
        break;
    }
    default:
        // Directions by position on the screen, such as up or left, are not offered.
        return E_NOTIMPL;
    }
    IDispatch *object = nullptr;
    of(candidates[index]).QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&object));
    *end = dispatchVariant(object);
    return S_OK;
}

// Looks one level down only: the client goes on asking the child it is given. A point outside the
// control gives S_FALSE, and one that meets no child gives the control itself.
HRESULT Accessible::accHitTest(long left, long top, VARIANT *child)
{
    if (!child)
        return E_INVALIDARG;
    VariantInit(child);
    if (!m_control)
        return RPC_E_DISCONNECTED;
    const POINT point { left, top };
    const RECT own = peerOf(m_control).screenRect();
    if (!PtInRect(&own, point))
        return S_FALSE;
    // Windowed controls lie above graphic ones, and later ones above earlier ones.
    const std::vector<TControl *> shown = shownChildren();
    for (const bool windowed : { true, false }) {
        for (auto at = shown.rbegin(); at != shown.rend(); ++at) {
            // Hidden controls are still in the list, so they must be passed over here or they
            // would cover what is visible.
            if ((*at)->isWindowed() != windowed || !(*at)->showing())
                continue;
            // For a shape this is its figure, so a point beside the figure goes on to the controls
            // below it.
            const RECT rect = locationOf(*at);
            if (PtInRect(&rect, point)) {
                IDispatch *object = nullptr;
                of(*at).QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&object));
                *child = dispatchVariant(object);
                return S_OK;
            }
        }
    }
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT Accessible::accDoDefaultAction(VARIANT child)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    // Stays null for anything but a button, so both a control of another kind and a button without
    // a window are refused below.
    HWND button = dynamic_cast<const TButton *>(m_control) ? peerOf(m_control).hwnd() : nullptr;
    if (!button)
        return DISP_E_MEMBERNOTFOUND;
    // As a click: after this call returns, from the window's own message loop.
    PostMessageW(button, Win32Windows::ClickMessage, 0, 0);
    return S_OK;
}

// Names and values are read-only to clients.
HRESULT Accessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT Accessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}
