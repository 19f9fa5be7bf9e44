// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TControl.h"

// A classic push button. It is a tab stop and takes the focus when pressed with the
// mouse; while it has the focus it is drawn as the default button, with a black frame and
// a dotted focus rectangle. Enter clicks it on key-down (and on every auto-repeat) when
// no Shift, Ctrl or Alt is held; Space clicks it once, on release, however long it was
// held. Esc ends a press of the mouse or of Space without a click, and then clicks the
// window's cancel button.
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

    // A cancel button is clicked by Esc.
    bool cancel() const;
    void setCancel(bool cancel);

    // A button that switches something on and off is told so for assistive technology,
    // which then announces it as a toggle with its state; nothing changes on the screen.
    void setToggledOn(bool on);

    TNotifyEvent OnClick;

    // What a click does: runs OnClick.
    virtual void Click();

protected:
    // A button of another kind, shown by the peer the back end made for it.
    TButton(TComponent *owner, ControlPeer *peer);

    // The caption that is shown; a button kind may supply one where none is set.
    virtual String shownCaption() const { return m_caption; }
    void showCaption();

private:
    String m_caption;
};
