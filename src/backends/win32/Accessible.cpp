// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include "Caption.h"
#include "Win32Peers.h"

#include <algorithm>

namespace {

BSTR toBstr(const String &text)
{
    return SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.data()), UINT(text.size()));
}

// A string answer: S_FALSE and no string where there is nothing to say.
HRESULT answerText(const String &text, BSTR *out)
{
    if (!out)
        return E_INVALIDARG;
    *out = text.empty() ? nullptr : toBstr(text);
    return text.empty() ? S_FALSE : S_OK;
}

bool isShown(const TControl *control)
{
    for (const TControl *at = control; at; at = at->parent()) {
        if (!at->visible())
            return false;
    }
    return true;
}

// A shape nobody named is decoration (a ring drawn around a lamp, say).
bool isDecoration(const TControl *control)
{
    return control->peer().kind == ControlPeer::Kind::Shape && control->peer().accessibleName.empty();
}

// A text as it is read: with the caption that names it, if any ("Hex: 80").
String spokenCaption(const ControlPeer &text)
{
    if (!text.labelledBy)
        return text.caption;
    String name = text.labelledBy->peer().caption;
    while (!name.empty() && name.back() == u' ')
        name.pop_back();
    if (!name.empty() && name.back() == u':')
        name.pop_back();
    return name + u": " + text.caption;
}

String nameOf(const TControl *control)
{
    const ControlPeer &peer = control->peer();
    if (!peer.accessibleName.empty())
        return peer.accessibleName;
    switch (peer.kind) {
    case ControlPeer::Kind::Label:
    case ControlPeer::Kind::StaticText:
        return spokenCaption(peer);
    case ControlPeer::Kind::Button:
        return Caption::plain(peer.caption);
    case ControlPeer::Kind::Form:
    case ControlPeer::Kind::GroupBox:
        return peer.caption;
    default:
        return {};
    }
}

long roleOf(const ControlPeer &peer)
{
    switch (peer.kind) {
    case ControlPeer::Kind::Form:
        return ROLE_SYSTEM_CLIENT;
    case ControlPeer::Kind::Panel:
        return ROLE_SYSTEM_PANE;
    case ControlPeer::Kind::GroupBox:
        return ROLE_SYSTEM_GROUPING;
    case ControlPeer::Kind::Label:
    case ControlPeer::Kind::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case ControlPeer::Kind::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlPeer::Kind::Shape:
        return ROLE_SYSTEM_GRAPHIC;
    }
    return ROLE_SYSTEM_CLIENT;
}

long stateOf(const TControl *control)
{
    const ControlPeer &peer = control->peer();
    long state = isShown(control) ? 0 : STATE_SYSTEM_INVISIBLE;
    if (peer.isText())
        state |= STATE_SYSTEM_READONLY;
    if (peer.isButton()) {
        const auto &button = static_cast<const ButtonPeer &>(peer);
        state |= STATE_SYSTEM_FOCUSABLE;
        if (button.hwnd && GetFocus() == button.hwnd)
            state |= STATE_SYSTEM_FOCUSED;
        if (button.hwnd && (SendMessageW(button.hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED))
            state |= STATE_SYSTEM_PRESSED;
        if (button.toggle && button.toggledOn)
            state |= STATE_SYSTEM_CHECKED;
    }
    if (peer.kind == ControlPeer::Kind::Form) {
        state |= STATE_SYSTEM_FOCUSABLE;
        if (GetForegroundWindow() == peer.hwnd)
            state |= STATE_SYSTEM_FOCUSED;
    }
    return state;
}

// Where a control shows on the screen; for a circle, its square.
RECT locationOf(const TControl *control)
{
    RECT rect = screenRectOf(control);
    const ControlPeer &peer = control->peer();
    if (peer.kind == ControlPeer::Kind::Shape
        && static_cast<const ShapePeer &>(peer).shape == stCircle) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const int diameter = std::min(width, height);
        rect.left += (width - diameter) / 2;
        rect.top += (height - diameter) / 2;
        rect.right = rect.left + diameter;
        rect.bottom = rect.top + diameter;
    }
    return rect;
}

VARIANT dispatchVariant(IDispatch *object)
{
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_DISPATCH;
    result.pdispVal = object;
    return result;
}

} // namespace

Accessible::Accessible(TControl *control)
    : m_control(control)
{
}

Accessible &Accessible::of(TControl *control)
{
    ControlPeer &peer = control->peer();
    if (!peer.accessible)
        peer.accessible = new Accessible(control);
    return *peer.accessible;
}

LRESULT Accessible::answer(TControl *control, WPARAM wParam)
{
    return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(&of(control)));
}

void Accessible::disconnect(ControlPeer &peer)
{
    if (!peer.accessible)
        return;
    peer.accessible->m_control = nullptr;
    peer.accessible->Release();
    peer.accessible = nullptr;
}

std::vector<TControl *> Accessible::shownChildren() const
{
    std::vector<TControl *> shown;
    for (TControl *child : m_control->peer().children) {
        if (!isDecoration(child))
            shown.push_back(child);
    }
    return shown;
}

// A windowed control reports as its window's client area; a graphic control as a child of
// its parent's, by its place among the parent's shown controls.
void Accessible::notify(const TControl *control, DWORD event)
{
    const ControlPeer &peer = control->peer();
    if (peer.isWindowed()) {
        if (peer.hwnd)
            NotifyWinEvent(event, peer.hwnd, OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    TControl *parent = control->parent();
    if (!parent || !parent->peer().hwnd || isDecoration(control))
        return;
    const std::vector<TControl *> siblings = of(parent).shownChildren();
    const auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at != siblings.end())
        NotifyWinEvent(event, parent->peer().hwnd, OBJID_CLIENT, LONG(at - siblings.begin()) + 1);
}

void Accessible::nameChanged(const TControl *control)
{
    notify(control, EVENT_OBJECT_NAMECHANGE);
}

void Accessible::descriptionChanged(const TControl *control)
{
    notify(control, EVENT_OBJECT_DESCRIPTIONCHANGE);
}

void Accessible::stateChanged(const TControl *control)
{
    notify(control, EVENT_OBJECT_STATECHANGE);
}

// Only the object itself is asked about: children are objects of their own.
HRESULT Accessible::self(const VARIANT &child) const
{
    if (!m_control)
        return RPC_E_DISCONNECTED;
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
        return E_INVALIDARG;
    return S_OK;
}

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
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return ULONG(left);
}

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
    if (TControl *control = m_control->parent())
        return of(control).QueryInterface(IID_IDispatch, reinterpret_cast<void **>(parent));
    // A window's client area lies in the window the system describes.
    return AccessibleObjectFromWindow(
        m_control->peer().hwnd, DWORD(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void **>(parent));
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
    const std::vector<TControl *> shown = shownChildren();
    if (child.lVal < 1 || std::size_t(child.lVal) > shown.size())
        return E_INVALIDARG;
    return of(shown[std::size_t(child.lVal) - 1])
        .QueryInterface(IID_IDispatch, reinterpret_cast<void **>(object));
}

HRESULT Accessible::get_accName(VARIANT child, BSTR *name)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText(nameOf(m_control), name);
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR *value)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText({}, value);
}

HRESULT Accessible::get_accDescription(VARIANT child, BSTR *description)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    return answerText(m_control->peer().accessibleDescription, description);
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (!role)
        return E_INVALIDARG;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = roleOf(m_control->peer());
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

HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    const char16_t letter = m_control->peer().isButton()
        ? Caption::accelerator(m_control->peer().caption)
        : 0;
    return answerText(letter ? String(u"Alt+") + letter : String(), shortcut);
}

HRESULT Accessible::get_accFocus(VARIANT *focus)
{
    if (!focus)
        return E_INVALIDARG;
    VariantInit(focus);
    if (!m_control)
        return RPC_E_DISCONNECTED;
    HWND focused = GetFocus();
    if (focused && focused == m_control->peer().hwnd) {
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    for (TControl *child : shownChildren()) {
        HWND window = child->peer().hwnd;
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
    return m_control ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT Accessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (!m_control->peer().isButton())
        return answerText({}, action);
    const bool toggle = static_cast<const ButtonPeer &>(m_control->peer()).toggle;
    return answerText(toggle ? u"Umschalten" : u"Drücken", action);
}

HRESULT Accessible::accSelect(long flags, VARIANT child)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (flags != SELFLAG_TAKEFOCUS || !m_control->peer().isButton() || !m_control->peer().hwnd)
        return S_FALSE;
    SetFocus(m_control->peer().hwnd);
    return S_OK;
}

HRESULT Accessible::accLocation(long *left, long *top, long *width, long *height, VARIANT child)
{
    if (const HRESULT fault = self(child); fault != S_OK)
        return fault;
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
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
    const RECT own = screenRectOf(m_control);
    if (!PtInRect(&own, point))
        return S_FALSE;
    // Windowed controls lie above graphic ones, and later ones above earlier ones.
    const std::vector<TControl *> shown = shownChildren();
    for (const bool windowed : { true, false }) {
        for (auto at = shown.rbegin(); at != shown.rend(); ++at) {
            if ((*at)->peer().isWindowed() != windowed || !isShown(*at))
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
    HWND button = m_control->peer().isButton() ? m_control->peer().hwnd : nullptr;
    if (!button)
        return DISP_E_MEMBERNOTFOUND;
    // As a click: after this call returns, from the window's own message loop.
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), LPARAM(button));
    return S_OK;
}

HRESULT Accessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT Accessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}
