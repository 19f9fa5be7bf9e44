// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TComponent.h"
#include "TFont.h"

#include <memory>

class TForm;
class TWinControl;

// What the platform shows for a control; each back end defines it.
struct ControlPeer;

// A control: a component with a place on its parent, a visibility and a font, and a name and
// description for assistive technology. A new control is visible, but shows only once it has
// a parent; until its font is set, it takes its parent's.
class TControl : public TComponent
{
public:
    ~TControl() override;

    void setName(const String &name) override;

    TWinControl *parent() const { return m_parent; }
    void setParent(TWinControl *parent);
    // The window the control is on, if any.
    TForm *parentForm() const;

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    void setFont(const TFont &font);

    // What assistive technology says for the control, where its caption does not say it.
    void setAccessibleName(const String &name);
    void setAccessibleDescription(const String &description);

    ControlPeer &peer() const { return *m_peer; }

protected:
    // The control takes over the peer the back end made for it.
    TControl(TComponent *owner, ControlPeer *peer);

private:
    std::unique_ptr<ControlPeer> m_peer;
    TWinControl *m_parent = nullptr;
    bool m_visible = true;
};

// A control with a window of its own: it can be a parent, and lies above the graphic
// controls of its parent.
class TWinControl : public TControl
{
protected:
    using TControl::TControl;
};

// A control painted on its parent: beneath every windowed sibling, and among its kind in
// the order they were created, later ones on top. It never takes the keyboard focus.
class TGraphicControl : public TControl
{
protected:
    using TControl::TControl;
};

// Horizontal alignment of a caption within its control.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
