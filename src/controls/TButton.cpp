// SPDX-License-Identifier: GPL-3.0-or-later
#include "TButton.h"

#include "Caption.h"
#include "TForm.h"
#include "Words.h"

TButton::TButton(TComponent *owner)
    : TWinControl(owner, { .windowed = true, .tabStop = true, .opaque = true })
{
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

void TButton::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    showCaption();
}

void TButton::showCaption()
{
    peer().repaint();
    peer().accessibleChanged(Backend::AccessibleChange::Name);
}

String TButton::accessibleName() const
{
    return givenAccessibleName().empty() ? Caption::plain(shownCaption()) : givenAccessibleName();
}

Backend::AccessibleDescription TButton::describe() const
{
    Backend::AccessibleDescription description = TWinControl::describe();
    description.role = Backend::AccessibleRole::Button;
    description.pressed = m_down;
    description.checkable = m_toggle;
    description.checked = m_toggle && m_toggledOn;
    description.action = m_toggle ? Words::ToggleAction : Words::PressAction;
    // Typed with Alt or without; named as its key is labelled.
    if (const char16_t letter = Caption::accelerator(shownCaption()))
        description.shortcut = String(Words::AltPlus) + toUpper(letter);
    return description;
}

void TButton::setToggledOn(bool on)
{
    // The first call counts as a change even with false, because the button becomes a toggle by
    // it.
    const bool changed = !m_toggle || on != m_toggledOn;
    m_toggle = true;
    m_toggledOn = on;
    if (changed)
        peer().accessibleChanged(Backend::AccessibleChange::Checked);
}

bool TButton::focused() const
{
    const TForm *form = parentForm();
    return form && form->hasFocus(this);
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TButton::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    peer().repaint();
    peer().accessibleChanged(Backend::AccessibleChange::Pressed);
}

void TButton::cancelPress()
{
    if (!m_down)
        return;
    // m_spaceHeld stays set, so repeats of a Space still held do not press the button again and
    // its release finds the button up and does not click.
    setDown(false);
    m_pointerPressCancelled = m_pointerHeld;
}

void TButton::lostFocus()
{
    // With the flag cleared, a Space released after the focus has left cannot click. A pointer
    // still holding the button keeps it as it is.
    m_spaceHeld = false;
    if (!m_pointerHeld)
        setDown(false);
}

void TButton::keyPress(const Backend::KeyEvent &event)
{
    using Backend::Key;
    switch (event.key) {
    case Key::Enter:
        if (!event.modifiers.any()) {
            Click();
            return;
        }
        break;
    case Key::Space:
        // Repeats of a held Space change nothing; its release clicks.
        if (!m_spaceHeld) {
            m_spaceHeld = true;
            setDown(true);
        }
        return;
    case Key::Escape:
        if (!event.modifiers.any())
            cancelPress();
        break; // on to the window's cancel button
    case Key::Left:
    case Key::Up:
    case Key::Right:
    case Key::Down:
        if (TForm *form = parentForm())
            form->focusNext(this, event.key == Key::Right || event.key == Key::Down);
        return;
    default:
        break;
    }
    TWinControl::keyPress(event);
}

void TButton::keyRelease(const Backend::KeyEvent &event)
{
    if (event.key != Backend::Key::Space) {
        TWinControl::keyRelease(event);
        return;
    }
    // A release without a press seen here, such as one that began on another control, must not
    // click.
    if (event.autoRepeat || !m_spaceHeld)
        return;
    m_spaceHeld = false;
    // Up already when Esc ended the press.
    if (m_down && !m_pointerHeld) {
        setDown(false);
        Click();
    }
}

void TButton::pointerPress(Backend::Point)
{
    if (TForm *form = parentForm())
        form->setFocused(this);
    m_pointerHeld = true;
    m_pointerPressCancelled = false;
    setDown(true);
}

void TButton::pointerMove(Backend::Point point)
{
    // Moving back onto the button would press it again.
    if (!m_pointerHeld || m_pointerPressCancelled)
        return;
    setDown(Backend::Rect { 0, 0, width(), height() }.contains(point));
}

void TButton::pointerRelease(Backend::Point point)
{
    // Worked out before endPointerPress, which clears m_pointerHeld and may raise the button.
    const bool clicked
        = m_pointerHeld && m_down && Backend::Rect { 0, 0, width(), height() }.contains(point);
    // The press is over before Click runs, so a handler finds the button in its settled state.
    endPointerPress();
    // A press the pointer and Space share ends with Space.
    if (clicked && !m_spaceHeld)
        Click();
}

void TButton::pointerCancel()
{
    endPointerPress();
}

void TButton::endPointerPress()
{
    if (!m_pointerHeld)
        return;
    m_pointerHeld = false;
    m_pointerPressCancelled = false;
    // The button can stay down but never goes down here: if the pointer had left it, it remains up
    // even with Space held.
    setDown(m_spaceHeld && m_down);
}

void TButton::paint(Backend::Painter &painter) const
{
    const Backend::Rect whole { 0, 0, width(), height() };
    Backend::Rect box = whole;
    painter.fill(box, clBtnFace);
    const bool hasFocus = focused();
    if (hasFocus) {
        painter.edge(box, clBlack, clBlack);
        // The focus frame takes the outermost pixel and the bevel moves in by one. The content is
        // placed from the whole area instead, so it does not shift when the focus comes or goes.
        box = box.inset(1);
    }
    if (m_down) {
        painter.edge(box, clBtnShadow, clBtnShadow);
    } else {
        painter.edge(box, clBtnHighlight, cl3DDkShadow);
        painter.edge(box.inset(1), cl3DLight, clBtnShadow);
    }
    const int pressOffset = m_down ? 1 : 0;
    paintContent(painter, whole.inset(4).moved(pressOffset, pressOffset));
    if (hasFocus)
        painter.focusRect(whole.inset(4));
}

void TButton::paintContent(Backend::Painter &painter, const Backend::Rect &content) const
{
    painter.text(content, shownCaption(), font(), { taCenter, true, true });
}
