// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"
#include "TComponent.h"
#include "TFont.h"

#include <memory>
#include <optional>
#include <vector>

class TForm;
class TWinControl;

// A control: a component with a place on its parent, a visibility and a font, and a name and
// description for assistive technology. A new control is visible, but shows only once it has
// a parent; until its font is set, it takes its parent's. The control keeps all of this
// itself; its peer, which the back end makes, only shows it.
class TControl : public TComponent
{
public:
    ~TControl() override;

    void setName(const String &name) override;

    TWinControl *parent() const { return m_parent; }
    void setParent(TWinControl *parent);
    // The window the control is on, if any.
    TForm *parentForm() const;

    int left() const { return m_bounds.left; }
    int top() const { return m_bounds.top; }
    int width() const { return m_bounds.width; }
    int height() const { return m_bounds.height; }
    Backend::Rect bounds() const { return m_bounds; }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    // Visible, and so are all its parents.
    bool showing() const;

    // The font it draws with: its own, else its parent's.
    const TFont &font() const;
    void setFont(const TFont &font);

    // The colour its parent paints behind it: its window's colour.
    TColor parentColor() const;

    // A windowed control has a window of its own; a graphic control is painted on its parent.
    bool isWindowed() const { return m_traits.windowed; }
    // Whether Tab stops at it.
    bool isTabStop() const { return m_traits.tabStop; }

    // The control's place when tabbing among its siblings (TForm::setTabOrder).
    std::optional<int> tabOrder() const { return m_tabOrder; }

    // What assistive technology says for the control: the name and description given, or
    // what the control shows (a caption).
    void setAccessibleName(const String &name);
    void setAccessibleDescription(const String &description);
    virtual String accessibleName() const { return m_accessibleName; }
    const String &givenAccessibleName() const { return m_accessibleName; }
    String accessibleDescription() const { return m_accessibleDescription; }
    // Drawn only to look at (a shape nobody named): left out of what a screen reader reads.
    virtual bool isDecoration() const { return false; }
    // All that a screen reader is told of the control.
    virtual Backend::AccessibleDescription describe() const;
    // Where the character at offset of its text (describe().text) is painted, in the
    // control's coordinates.
    virtual Backend::Rect characterBounds(std::size_t offset) const;
    // What a screen reader finds inside it: its children that are not decoration.
    virtual std::vector<TControl *> accessibleChildren() const { return {}; }
    // What assistive technology's "do the default action" does (describe().action): a
    // button is clicked. Nothing, where it has none.
    virtual void doDefaultAction() { }

    Backend::ControlPeer &peer() const { return *m_peer; }

    // Paints the control on its own surface, its top left corner at (0, 0).
    virtual void paint(Backend::Painter &) const { }
    // Paints it as the user's theme has it: what a back end calls to show the control.
    void draw(Backend::Painter &painter) const;

    // Events from the back end, already in the layer's terms. Keys reach the control that has
    // the focus (or the window, where none has); what it has no use for goes on to its window.
    virtual void keyPress(const Backend::KeyEvent &event);
    virtual void keyRelease(const Backend::KeyEvent &event);
    // The primary pointer button, at a point in the control's own coordinates; the control
    // it was pressed on hears every move and the release, wherever they are.
    virtual void pointerPress(Backend::Point) { }
    virtual void pointerMove(Backend::Point) { }
    virtual void pointerRelease(Backend::Point) { }
    // The platform took the pointer away before its release (a touch the browser takes for
    // scrolling, the pointer captured by another window): the press ends with no click.
    virtual void pointerCancel() { }
    // The platform moved the keyboard focus to or from the control.
    void focusChanged(bool focused);
    // The extent of the control's text may have changed: its font has, or the platform
    // serves it anew (on another screen).
    virtual void fontMetricsChanged() { }

protected:
    // The control takes the peer the back end makes for what it is.
    TControl(TComponent *owner, const Backend::PeerTraits &traits);
    // The window's own constructor: its peer is a window.
    TControl(TComponent *owner, std::unique_ptr<Backend::ControlPeer> peer);

private:
    friend class TForm;
    friend class TWinControl;
    void applyFont();
    // Joins or leaves its parent's list of children, which the parent keeps.
    void tellParent(bool joining);

    Backend::PeerTraits m_traits;
    std::unique_ptr<Backend::ControlPeer> m_peer;
    TWinControl *m_parent = nullptr;
    Backend::Rect m_bounds;
    bool m_visible = true;
    std::optional<TFont> m_ownFont;
    std::optional<int> m_tabOrder;
    String m_accessibleName;
    String m_accessibleDescription;
};

// A control with a window of its own: it can be a parent, and lies above the graphic
// controls of its parent.
class TWinControl : public TControl
{
public:
    ~TWinControl() override;

    // Its children, in the order they were given it.
    const std::vector<TControl *> &controls() const { return m_controls; }
    std::vector<TControl *> accessibleChildren() const override;

protected:
    using TControl::TControl;

private:
    friend class TControl;
    std::vector<TControl *> m_controls;
};

// A control painted on its parent: beneath every windowed sibling, and among its kind in
// the order they were created, later ones on top. It never takes the keyboard focus.
class TGraphicControl : public TControl
{
protected:
    using TControl::TControl;
};
