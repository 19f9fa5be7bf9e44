// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm.h"

#include "Caption.h"
#include "Placement.h"
#include "TButton.h"

#include <algorithm>
#include <climits>

namespace {

// Depth first, each parent's windowed children ordered by their tab order: those with one
// first, by it, then the others in the order they were given their parent.
void collectTabStops(const TWinControl &parent, std::vector<TControl *> &stops)
{
    std::vector<TControl *> children;
    for (TControl *child : parent.controls()) {
        // A hidden child is dropped here with everything on it, since the walk below descends only
        // into the children kept.
        if (child->isWindowed() && child->visible())
            children.push_back(child);
    }
    // A control without a tab order counts as INT_MAX and so sorts last. The sort must be stable:
    // equal orders then keep the order of the parent's list.
    std::stable_sort(children.begin(), children.end(), [](const TControl *a, const TControl *b) {
        return a->tabOrder().value_or(INT_MAX) < b->tabOrder().value_or(INT_MAX);
    });
    for (TControl *child : children) {
        // A stop comes before the stops inside it, and a child that is no stop itself, such as a
        // group box, is still searched.
        if (child->isTabStop())
            stops.push_back(child);
        collectTabStops(static_cast<const TWinControl &>(*child), stops);
    }
}

// Where the control lies in its window's client area, the content unscrolled.
Backend::Rect boundsOnWindow(const TControl &control)
{
    Backend::Rect bounds = control.bounds();
    // The walk ends before the window, the one with no parent, whose own position is not part of
    // its client area. A button at left 10 on a panel at left 20 lies at 30.
    for (const TControl *parent = control.parent(); parent && parent->parent();
         parent = parent->parent()) {
        bounds.left += parent->left();
        bounds.top += parent->top();
    }
    return bounds;
}

} // namespace

TForm::TForm(TComponent *owner)
    : TWinControl(owner, Backend::platform().createFormPeer(*this))
{
}

TForm::~TForm()
{
    // The controls go while the window they are on is still whole.
    destroyComponents();
}

Backend::FormPeer &TForm::formPeer() const
{
    return static_cast<Backend::FormPeer &>(peer());
}

Backend::AccessibleDescription TForm::describe() const
{
    Backend::AccessibleDescription description = TWinControl::describe();
    description.role = Backend::AccessibleRole::Window;
    description.focusable = true;
    return description;
}

void TForm::setCaption(const String &caption)
{
    m_caption = caption;
    formPeer().setCaption(caption);
    peer().accessibleChanged(Backend::AccessibleChange::Name);
}

void TForm::setDesignedBounds(int left, int top, int width, int height)
{
    formPeer().setDesignedBounds({ left, top, width, height });
}

void TForm::setColor(TColor color)
{
    m_color = color;
    peer().repaint();
}

void TForm::setBrushColor(TColor color)
{
    m_brushColor = color;
    peer().repaint();
}

void TForm::setIcon(const String &name)
{
    formPeer().setIcon(name);
}

void TForm::setTabOrder(TControl *control, int tabOrder)
{
    control->m_tabOrder = tabOrder;
}

std::vector<TControl *> TForm::tabStops() const
{
    std::vector<TControl *> stops;
    collectTabStops(*this, stops);
    return stops;
}

void TForm::setFocused(TControl *control)
{
    // Null, a control that is no tab stop and a control on another window are ignored, leaving the
    // focus where it was.
    if (!control || !control->isTabStop() || control->parentForm() != this)
        return;
    // Remembered before the platform answers; m_focusHolder changes to the control only when
    // focusChanged reports that the focus has arrived.
    m_focused = control;
    control->peer().takeFocus();
}

void TForm::focusNext(TControl *from, bool forward)
{
    const std::vector<TControl *> stops = tabStops();
    if (stops.empty())
        return;
    const auto at = std::find(stops.begin(), stops.end(), from);
    // Where the starting control is null or no longer a stop, going forward begins at the first
    // stop and going back at the last.
    std::size_t next = forward ? 0 : stops.size() - 1;
    if (at != stops.end()) {
        const std::size_t current = std::size_t(at - stops.begin());
        // The size is added before 1 is taken off because the index is unsigned. With three stops,
        // going back from index 0 gives (0 + 3 - 1) % 3 = 2, the last.
        next = forward ? (current + 1) % stops.size() : (current + stops.size() - 1) % stops.size();
    }
    setFocused(stops[next]);
}

void TForm::focusChanged(TControl *control, bool focused)
{
    if (control == this)
        return;
    const auto leave = [](TControl *left) {
        if (auto *button = dynamic_cast<TButton *>(left))
            button->lostFocus();
        left->peer().repaint();
    };
    if (focused) {
        // The gain may be reported before the old holder's loss. The old holder is then told here,
        // and its own late report no longer matches m_focusHolder, so it is not told twice.
        if (m_focusHolder && m_focusHolder != control)
            leave(m_focusHolder);
        m_focusHolder = control;
        m_focused = control;
        control->peer().repaint();
        // A control that takes the focus out of sight scrolls into view.
        formPeer().scrollTo(
            Placement::scrollToShow(boundsOnWindow(*control), formPeer().visibleContent()));
    } else if (control == m_focusHolder) {
        // Cleared before the control is told, so hasFocus is already false when it repaints.
        // m_focused stays, which lets the window give the focus back later.
        m_focusHolder = nullptr;
        leave(control);
    }
}

void TForm::wheel(const Backend::WheelEvent &event)
{
    formPeer().scrollTo(Placement::scrollForWheel(event, formPeer().visibleContent()));
}

void TForm::forget(TControl *control)
{
    if (control == m_focused)
        m_focused = nullptr;
    if (control == m_focusHolder)
        m_focusHolder = nullptr;
}

Backend::Size TForm::contentExtent() const
{
    Backend::Size extent;
    // Only direct children count, hidden ones included; what lies on a panel does not widen the
    // extent beyond the panel.
    for (const TControl *child : controls()) {
        extent.width = std::max(extent.width, child->bounds().right());
        extent.height = std::max(extent.height, child->bounds().bottom());
    }
    return extent;
}

void TForm::show()
{
    formPeer().show();
    // A control given the focus before the window opened keeps it; otherwise the first tab stop
    // gets it.
    if (!m_focused) {
        const std::vector<TControl *> stops = tabStops();
        if (!stops.empty())
            setFocused(stops.front());
    }
}

void TForm::paint(Backend::Painter &painter) const
{
    const Backend::Size client = painter.size();
    painter.fill({ 0, 0, client.width, client.height }, m_brushColor);
}

void TForm::close()
{
    formPeer().close();
}

void TForm::announce(const String &message)
{
    m_announcement = message;
    formPeer().announce(message);
}

TButton *TForm::buttonForKey(const Backend::KeyEvent &event) const
{
    const Backend::Modifiers &modifiers = event.modifiers;
    const bool escape = event.key == Backend::Key::Escape;
    // Esc counts only with no modifier at all, while a character may come with Shift or Alt but
    // not with Control or Meta.
    if (escape ? modifiers.any() : modifiers.control || modifiers.meta)
        return nullptr;
    // Characters below the space are control codes, which no caption letter should answer to.
    if (!escape && (event.key != Backend::Key::Other || event.character < u' '))
        return nullptr;
    const char16_t typed = toLower(event.character);
    // Walking the tab stops settles duplicates: where two buttons match, the first in tab order is
    // clicked.
    for (TControl *stop : tabStops()) {
        auto *button = dynamic_cast<TButton *>(stop);
        if (!button || !button->showing())
            continue;
        if (escape ? button->cancel()
                   : toLower(Caption::accelerator(button->shownCaption())) == typed)
            return button;
    }
    return nullptr;
}

void TForm::keyPress(const Backend::KeyEvent &event)
{
    const Backend::Modifiers &modifiers = event.modifiers;
    // Tab with Control, Alt or Meta moves nothing, and buttonForKey turns it down as well, being
    // neither Esc nor a character.
    if (event.key == Backend::Key::Tab && !modifiers.control && !modifiers.alt && !modifiers.meta) {
        focusNext(m_focused, !modifiers.shift);
        return;
    }
    if (TButton *button = buttonForKey(event))
        button->Click();
}

bool TForm::bindField(const String &name, TControl *control)
{
    const auto field = m_fields.find(name);
    // An unknown name leaves every field alone, but a control of the wrong kind sets the named
    // field to null as well as returning false.
    return field != m_fields.end() && field->second(control);
}

TNotifyEvent TForm::handler(const String &name)
{
    const auto handler = m_handlers.find(name);
    return handler == m_handlers.end() ? TNotifyEvent() : handler->second;
}
