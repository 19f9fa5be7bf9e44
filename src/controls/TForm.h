// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colors.h"
#include "TControl.h"

#include <functional>
#include <map>
#include <string_view>

// A classic top-level window. Its controls keep the designed layout whatever the window's
// size: nothing is anchored, and when the window is smaller than what its controls cover,
// scroll bars appear and the whole content scrolls. The window paints its background with
// its brush, which may differ from the window's colour that its controls inherit.
//
// Keyboard: Tab walks the tab stops in the order the controls' tab orders give, parent by
// parent; the first tab stop has the focus when the window opens; Esc clicks the cancel
// button; a typed letter (alone, with Shift or with Alt) clicks the button whose caption
// marks that letter.
//
// A window class publishes the fields and handlers its layout may name (FormLoader).
class TForm : public TWinControl
{
public:
    explicit TForm(TComponent *owner = nullptr);
    ~TForm() override;

    String caption() const;
    void setCaption(const String &caption);

    // Outer position and size, frame included, at which the window opens.
    void setDesignedBounds(int left, int top, int width, int height);

    // The window's colour, which its controls take as theirs.
    void setColor(TColor color);
    // The background the window paints behind its controls.
    void setBrushColor(TColor color);

    // The window's icon, by its name among the program's icons.
    void setIcon(const String &name);

    // The position of a control among its siblings when tabbing; controls without one
    // follow those with one, in the order they were created.
    void setTabOrder(TControl *control, int tabOrder);

    void show();
    // Closes the window; closing the main window ends the program.
    void close();

    // Has a screen reader tell the user a message at once, politely: what an action changed,
    // where that is not what has the focus.
    void announce(const String &message);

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
    std::map<String, std::function<bool(TControl *)>> m_fields;
    std::map<String, TNotifyEvent> m_handlers;
};
