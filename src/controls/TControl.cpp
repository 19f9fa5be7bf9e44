// SPDX-License-Identifier: GPL-3.0-or-later
#include "TControl.h"

#include "Contrast.h"
#include "TForm.h"

#include <algorithm>

TControl::TControl(TComponent *owner, const Backend::PeerTraits &traits)
    : TComponent(owner)
    , m_traits(traits)
    , m_peer(Backend::platform().createPeer(*this, traits))
{
}

TControl::TControl(TComponent *owner, std::unique_ptr<Backend::ControlPeer> peer)
    : TComponent(owner)
    , m_peer(std::move(peer))
{
}

TControl::~TControl()
{
    // The form must drop its references while m_parent still leads to it. For a form itself the
    // search finds nothing, because its TForm part is already gone at this point.
    if (TForm *form = parentForm())
        form->forget(this);
    if (m_parent)
        tellParent(false);
}

void TControl::draw(Backend::Painter &painter) const
{
    // Asked at each draw, so a change of the contrast setting takes effect with the next one.
    if (!Backend::platform().highContrast()) {
        paint(painter);
        return;
    }
    Contrast::Painter themed(painter);
    paint(themed);
}

void TControl::setName(const String &name)
{
    TComponent::setName(name);
    m_peer->setName(name);
}

void TControl::tellParent(bool joining)
{
    auto &siblings = m_parent->m_controls;
    if (joining)
        siblings.push_back(this);
    else
        std::erase(siblings, this);
}

void TControl::setParent(TWinControl *parent)
{
    if (parent == m_parent)
        return;
    if (m_parent) {
        // This comes before m_parent changes, since parentForm would otherwise find the new form
        // instead of the one being left.
        if (TForm *form = parentForm())
            form->forget(this);
        tellParent(false);
    }
    m_parent = parent;
    if (m_parent)
        tellParent(true);
    m_peer->setParent(m_parent ? &m_parent->peer() : nullptr);
    // Bounds and visibility go straight to the peer once it has its new parent; the control's own
    // setters would return early on unchanged values.
    m_peer->setBounds(m_bounds);
    m_peer->setVisible(m_visible);
    applyFont(); // the one it now inherits
}

TForm *TControl::parentForm() const
{
    // The search starts at the control itself, so a form is its own parent form.
    for (TControl *control = const_cast<TControl *>(this); control; control = control->parent()) {
        if (auto *form = dynamic_cast<TForm *>(control))
            return form;
    }
    return nullptr;
}

void TControl::setLeft(int left)
{
    setBounds(left, top(), width(), height());
}
void TControl::setTop(int top)
{
    setBounds(left(), top, width(), height());
}
void TControl::setWidth(int width)
{
    setBounds(left(), top(), width, height());
}
void TControl::setHeight(int height)
{
    setBounds(left(), top(), width(), height);
}

void TControl::setBounds(int left, int top, int width, int height)
{
    // A negative size counts as zero: a width of -5 is stored and passed on as 0.
    const Backend::Rect bounds { left, top, std::max(width, 0), std::max(height, 0) };
    if (bounds == m_bounds)
        return;
    m_bounds = bounds;
    m_peer->setBounds(m_bounds);
}

void TControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_peer->setVisible(visible);
    if (!visible) {
        // A hidden control must not stay among those the form refers to.
        if (TForm *form = parentForm())
            form->forget(this);
    }
    m_peer->accessibleChanged(Backend::AccessibleChange::Visibility);
}

bool TControl::showing() const
{
    for (const TControl *control = this; control; control = control->parent()) {
        if (!control->visible())
            return false;
    }
    return true;
}

const TFont &TControl::font() const
{
    static const TFont classic;
    // The nearest font set on the control or a parent wins; with none set, the default one does.
    for (const TControl *control = this; control; control = control->parent()) {
        if (control->m_ownFont)
            return *control->m_ownFont;
    }
    return classic;
}

void TControl::setFont(const TFont &font)
{
    m_ownFont = font;
    applyFont();
}

void TControl::applyFont()
{
    m_peer->setFont(font());
    fontMetricsChanged();
    if (auto *container = dynamic_cast<TWinControl *>(this)) {
        for (TControl *child : container->controls()) {
            // A child with its own font is skipped along with all below it, as nothing there
            // inherits from this control.
            if (!child->m_ownFont)
                child->applyFont();
        }
    }
}

TColor TControl::parentColor() const
{
    const TForm *form = parentForm();
    // A control not yet placed on a form takes the button face colour.
    return form ? form->color() : clBtnFace;
}

void TControl::setAccessibleName(const String &name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    m_peer->accessibleChanged(Backend::AccessibleChange::Name);
}

void TControl::setAccessibleDescription(const String &description)
{
    if (description == m_accessibleDescription)
        return;
    m_accessibleDescription = description;
    m_peer->accessibleChanged(Backend::AccessibleChange::Description);
}

Backend::AccessibleDescription TControl::describe() const
{
    Backend::AccessibleDescription description;
    description.name = accessibleName();
    description.description = m_accessibleDescription;
    description.showing = showing();
    description.focusable = isTabStop();
    description.bounds = { 0, 0, width(), height() };
    return description;
}

Backend::Rect TControl::characterBounds(std::size_t) const
{
    return {};
}

void TControl::keyPress(const Backend::KeyEvent &event)
{
    // Without the test against this, a form would hand the event to itself without end.
    if (TForm *form = parentForm(); form && form != this)
        form->keyPress(event);
}

void TControl::keyRelease(const Backend::KeyEvent &event)
{
    if (TForm *form = parentForm(); form && form != this)
        form->keyRelease(event);
}

void TControl::focusChanged(bool focused)
{
    if (TForm *form = parentForm())
        form->focusChanged(this, focused);
}

std::vector<TControl *> TWinControl::accessibleChildren() const
{
    std::vector<TControl *> shown;
    for (TControl *child : m_controls) {
        if (!child->isDecoration())
            shown.push_back(child);
    }
    return shown;
}

TWinControl::~TWinControl()
{
    // The children are only unlinked, as deleting them is their owner's task. A child that
    // outlives this control then finds no parent and does not reach into a list that is gone.
    for (TControl *child : m_controls)
        child->m_parent = nullptr;
}
