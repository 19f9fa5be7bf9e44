// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include "TForm.h"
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

long roleOf(Backend::AccessibleRole role)
{
    using Backend::AccessibleRole;
    switch (role) {
    case AccessibleRole::Window:
        // The object of a window's client area; the system's own describes its frame.
        return ROLE_SYSTEM_CLIENT;
    case AccessibleRole::Panel:
        return ROLE_SYSTEM_PANE;
    case AccessibleRole::Group:
        return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::Text:
        return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Image:
        return ROLE_SYSTEM_GRAPHIC;
    }
    return ROLE_SYSTEM_CLIENT;
}

long stateOf(const Backend::AccessibleDescription &described, const Win32Peer &peer)
{
    long state = described.showing ? 0 : STATE_SYSTEM_INVISIBLE;
    if (described.role == Backend::AccessibleRole::Text)
        state |= STATE_SYSTEM_READONLY;
    if (described.focusable) {
        state |= STATE_SYSTEM_FOCUSABLE;
        if (peer.hasFocus())
            state |= STATE_SYSTEM_FOCUSED;
    }
    if (described.pressed)
        state |= STATE_SYSTEM_PRESSED;
    if (described.checked)
        state |= STATE_SYSTEM_CHECKED;
    return state;
}

RECT locationOf(const TControl *control)
{
    return peerOf(control).onScreen(control->describe().bounds);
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

// A windowed control reports as its window's client area; a graphic control as a child of
// its parent's, by its place among the parent's shown controls.
void Accessible::notify(const Win32Peer &peer, DWORD event)
{
    // Nobody reads a window before it shows: its objects are read as they are then.
    HWND window = peer.window();
    if (!window || !IsWindowVisible(GetAncestor(window, GA_ROOT)))
        return;
    if (peer.isWindowed()) {
        if (peer.hwnd())
            NotifyWinEvent(event, peer.hwnd(), OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    TControl *parent = peer.control().parent();
    if (!parent || !peerOf(parent).hwnd())
        return;
    const std::vector<TControl *> siblings = parent->accessibleChildren();
    const auto at = std::find(siblings.begin(), siblings.end(), &peer.control());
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
    *count = long(m_control->accessibleChildren().size());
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
    const std::vector<TControl *> shown = m_control->accessibleChildren();
    if (child.lVal < 1 || std::size_t(child.lVal) > shown.size())
        return E_INVALIDARG;
    return of(shown[std::size_t(child.lVal) - 1])
        .QueryInterface(IID_IDispatch, reinterpret_cast<void **>(object));
}

HRESULT Accessible::get_accName(VARIANT child, BSTR *name)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText(m_control->describe().name, name);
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
    return answerText(m_control->describe().description, description);
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (!role)
        return E_INVALIDARG;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = roleOf(m_control->describe().role);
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
    state->lVal = stateOf(m_control->describe(), peerOf(m_control));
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

HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText(m_control->describe().shortcut, shortcut);
}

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
    for (TControl *child : m_control->accessibleChildren()) {
        HWND window = peerOf(child).hwnd();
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
    return answerText(m_control->describe().action, action);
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
        candidates = m_control->accessibleChildren();
        if (candidates.empty())
            return S_FALSE;
        index = direction == NAVDIR_FIRSTCHILD ? 0 : candidates.size() - 1;
        break;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
        if (!m_control->parent())
            return S_FALSE;
        candidates = m_control->parent()->accessibleChildren();
        const auto at = std::find(candidates.begin(), candidates.end(), m_control);
        if (at == candidates.end())
            return S_FALSE;
        const std::size_t current = std::size_t(at - candidates.begin());
        if (direction == NAVDIR_NEXT ? current + 1 >= candidates.size() : current == 0)
            return S_FALSE;
        index = direction == NAVDIR_NEXT ? current + 1 : current - 1;
        break;
    }
    default:
        return E_NOTIMPL;
    }
    IDispatch *object = nullptr;
    of(candidates[index]).QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&object));
    *end = dispatchVariant(object);
    return S_OK;
}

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
    const std::vector<TControl *> shown = m_control->accessibleChildren();
    for (const bool windowed : { true, false }) {
        for (auto at = shown.rbegin(); at != shown.rend(); ++at) {
            if (peerOf(*at).isWindowed() != windowed || !(*at)->describe().showing)
                continue;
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
    Win32Peer &peer = peerOf(m_control);
    HWND window = m_control->describe().action.empty() ? nullptr : peer.window();
    if (!window)
        return DISP_E_MEMBERNOTFOUND;
    // As a click would: after this call returns, from the window's own message loop.
    PostMessageW(window, Win32Windows::DefaultActionMessage, 0, reinterpret_cast<LPARAM>(&peer));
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
