// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TControl.h"

// A classic push button. It is a tab stop and takes the focus when pressed with the
// pointer; while it has the focus it is drawn as the default button, with a black frame and
// a dotted focus rectangle. Enter clicks it on key-down (and on every auto-repeat) when
// no Shift, Ctrl, Alt or Meta is held; Space clicks it once, on release, however long it was
// held. Esc ends a press of the pointer or of Space without a click, and then goes on to the
// window, which clicks its cancel button. The arrow keys move the focus to the previous or
// next tab stop, as in a classic dialog.
//
// The caption may mark an accelerator with '&' ("S&chließen"): typing that letter, alone,
// with Shift or with Alt, clicks the button wherever the focus is in its window.
class TButton : public TWinControl
{
public:
    static constexpr int DefaultWidth = 75;
    static constexpr int DefaultHeight = 25;

    explicit TButton(TComponent *owner);

    String caption() const { return m_caption; }
    void setCaption(const String &caption);
    // The caption that is shown, its accelerator marked; a button kind may supply one where
    // none is set.
    virtual String shownCaption() const { return m_caption; }

    // A cancel button is clicked by Esc.
    bool cancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

    // A button that switches something on and off is told so for assistive technology,
    // which then announces it as a toggle with its state; nothing changes on the screen.
    void setToggledOn(bool on);
    bool isToggle() const { return m_toggle; }
    bool isToggledOn() const { return m_toggledOn; }

    // Drawn pushed in: held down by the pointer (while over it) or by Space.
    bool isDown() const { return m_down; }
    // Has the keyboard focus.
    bool focused() const;
    // The classic push button: a raised bevel, sunken and its content a pixel right and down
    // while down; with the focus, a black frame and a dotted rectangle round the content.
    void paint(Backend::Painter &painter) const override;
    String accessibleName() const override;
    // A button, or a toggle with its state; its accelerator as the keys that click it.
    Backend::AccessibleDescription describe() const override;
    void doDefaultAction() override { Click(); }

    TNotifyEvent OnClick;

    // What a click does: runs OnClick.
    virtual void Click();

    void keyPress(const Backend::KeyEvent &event) override;
    void keyRelease(const Backend::KeyEvent &event) override;
    void pointerPress(Backend::Point point) override;
    void pointerMove(Backend::Point point) override;
    void pointerRelease(Backend::Point point) override;
    void pointerCancel() override;

protected:
    void showCaption();
    // What the button shows inside its bevel: its caption, centred.
    virtual void paintContent(Backend::Painter &painter, const Backend::Rect &content) const;

private:
    friend class TForm;
    void setDown(bool down);
    // Esc: the press ends without a click.
    void cancelPress();
    // The pointer's press over: the button stays down only while Space holds it too.
    void endPointerPress();
    // The focus has gone elsewhere.
    void lostFocus();

    String m_caption;
    bool m_cancel = false;
    bool m_toggle = false;
    bool m_toggledOn = false;
    bool m_down = false;
    bool m_spaceHeld = false;
    bool m_pointerHeld = false;
    // Esc ended the pointer's press: the button stays up until the pointer's button is let go.
    bool m_pointerPressCancelled = false;
};
