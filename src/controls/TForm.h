// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colors.h"
#include "TControl.h"

#include <functional>
#include <map>
#include <string_view>
#include <vector>

class TButton;

// A classic top-level window. Its controls keep the designed layout whatever the window's
// size: nothing is anchored, and when the window is smaller than what its controls cover,
// scroll bars appear and the whole content scrolls; a control that takes the focus scrolls
// into view. The window paints its background with
// its brush, which may differ from the window's colour that its controls inherit.
//
// Keyboard: Tab and Shift+Tab walk the tab stops in the order the controls' tab orders
// give, parent by parent; the first tab stop has the focus when the window opens; Esc
// clicks the cancel button; a typed letter (alone, with Shift or with Alt) clicks the
// button whose caption marks that letter.
//
// A window class publishes the fields and handlers its layout may name (FormLoader).
class TForm : public TWinControl
{
public:
    explicit TForm(TComponent *owner = nullptr);
    ~TForm() override;

    String caption() const { return m_caption; }
    void setCaption(const String &caption);
    String accessibleName() const override { return m_caption; }
    // A window, named by its title; it takes the focus when it is active.
    Backend::AccessibleDescription describe() const override;

    // Outer position and size, frame included, at which the window opens.
    void setDesignedBounds(int left, int top, int width, int height);

    // The window's colour, which its controls take as theirs.
    TColor color() const { return m_color; }
    void setColor(TColor color);
    // The background the window paints behind its controls.
    TColor brushColor() const { return m_brushColor; }
    void setBrushColor(TColor color);

    // The window's icon, by its name among the program's icons.
    void setIcon(const String &name);

    // The position of a control among its siblings when tabbing; controls without one
    // follow those with one, in the order they were created.
    void setTabOrder(TControl *control, int tabOrder);
    // The tab stops in the order Tab visits them: those shown, parent by parent.
    std::vector<TControl *> tabStops() const;

    // The control with the keyboard focus, or null; while the window is not active, the one
    // that gets it back when it is.
    TControl *focused() const { return m_focused; }
    // Whether the control has the focus now, in the active window.
    bool hasFocus(const TControl *control) const { return control && control == m_focusHolder; }
    // Gives a tab stop the focus.
    void setFocused(TControl *control);
    // Moves the focus to the tab stop after (or before) the one given, round the end.
    void focusNext(TControl *from, bool forward);

    // How far the controls reach from the client area's top left corner: what the client
    // area scrolls over when it is smaller.
    Backend::Size contentExtent() const;

    void show();
    // Closes the window; closing the main window ends the program.
    void close();

    // Has a screen reader tell the user a message at once, politely: what an action changed,
    // where that is not what has the focus.
    void announce(const String &message);
    // The message announced last; empty before the first.
    const String &announcement() const { return m_announcement; }

    void keyPress(const Backend::KeyEvent &event) override;
    // The wheel turned over the window, or tilted: its content scrolls, where it is larger
    // than the client area.
    void wheel(const Backend::WheelEvent &event);
    // The client area in the window's brush.
    void paint(Backend::Painter &painter) const override;

    TNotifyEvent OnCreate;

    // The layout binds its controls to the fields of these names and its events to the
    // handlers of these names; false, or no handler, where the window has none of that name
    // (or none of that kind).
    bool bindField(const String &name, TControl *control);
    TNotifyEvent handler(const String &name);

protected:
    template <class Control> void publish(std::u16string_view name, Control *&field)
    {
        m_fields[String(name)] = [&field](TControl *control) {
            auto *typed = dynamic_cast<Control *>(control);
            field = typed;
            return typed != nullptr;
        };
    }

    template <class Form> void publish(std::u16string_view name, void (Form::*handler)(TObject *))
    {
        m_handlers[String(name)]
            = [this, handler](TObject *Sender) { (static_cast<Form *>(this)->*handler)(Sender); };
    }

private:
    friend class TControl;
    // The platform moved the focus to or from one of the window's controls.
    void focusChanged(TControl *control, bool focused);
    // The control is going away or out of sight: the window keeps no hold on it.
    void forget(TControl *control);
    // The button Esc or a typed character clicks, or null.
    TButton *buttonForKey(const Backend::KeyEvent &event) const;

    Backend::FormPeer &formPeer() const;

    String m_caption;
    String m_announcement;
    TColor m_color = clBtnFace;
    TColor m_brushColor = clBtnFace;
    TControl *m_focused = nullptr;
    // The control the platform says has the focus now.
    TControl *m_focusHolder = nullptr;
    std::map<String, std::function<bool(TControl *)>> m_fields;
    std::map<String, TNotifyEvent> m_handlers;
};
