// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"
#include "TAlignment.h"
#include "TFont.h"

#include <memory>
#include <optional>
#include <string_view>

class TControl;
class TForm;

// What a back end gives the control layer: everything a new platform has to provide, and
// nothing more. The layer decides what every control does (its state, its size, its keys,
// the focus, what a screen reader is told); a back end only shows it and hears the user.
//
// A back end gives:
// - a Platform, made by its factory: the application's set-up, a peer for each control,
//   the event loop, and how the user is told of a fault in the program;
// - a ControlPeer for each control: a native window or surface where the platform needs one,
//   placed, shown and painted as the control says, measuring text in the control's font;
//   a FormPeer for each window;
// - events: the platform's keys, pointer and focus turned into the calls of TControl's
//   "Events from the back end" (keyPress, pointerPress, focusChanged …), made on the loop's
//   thread;
// - a Painter over a control's surface, with which the control paints itself (paint);
// - an accessibility bridge, which maps what the layer says of each control
//   (TControl::describe, its accessible children and its default action) to the
//   platform's terms, and is told of changes through accessibleChanged.
//
// A back end is one folder under src/backends with a factory `create` in a namespace of its
// own (QtBackend::create), which its CMakeLists.txt names in the library's property
// KALVORANZ_FACTORY_NAMESPACE; its folder is named once, in the top-level CMakeLists.txt's
// KALVORANZ_BACKENDS, and the build picks one with KALVORANZ_BACKEND.
namespace Backend {

struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point &) const = default;
};

struct Size
{
    int width = 0;
    int height = 0;
    bool operator==(const Size &) const = default;
};

// A rectangle in its parent's coordinates (or the screen's, for a window's outer bounds).
struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; } // the first column past it
    int bottom() const { return top + height; }
    bool contains(Point point) const
    {
        return point.x >= left && point.x < right() && point.y >= top && point.y < bottom();
    }
    // Smaller by that much on every side.
    Rect inset(int by) const { return { left + by, top + by, width - 2 * by, height - 2 * by }; }
    Rect moved(int dx, int dy) const { return { left + dx, top + dy, width, height }; }
    bool operator==(const Rect &) const = default;
};

// The keys the controls act on; every other key is Other, and may carry the character it
// types.
enum class Key { Other, Tab, Enter, Space, Escape, Left, Up, Right, Down };

struct Modifiers
{
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false; // the Windows or Command key

    bool any() const { return shift || control || alt || meta; }
};

struct KeyEvent
{
    Key key = Key::Other;
    // The character the key types, as the keyboard's layout gives it, or 0; a platform that
    // reports characters apart from keys sends them as events of their own with key Other.
    char16_t character = 0;
    Modifiers modifiers;
    // A press the platform repeats while the key is held, or the release before such a press.
    bool autoRepeat = false;
};

// A turn of the mouse wheel, or its tilt sideways, in the platforms' common unit: 120 a
// notch.
struct WheelEvent
{
    int away = 0; // turned away from the user; negative towards them
    int left = 0; // tilted to the left; negative to the right
    Modifiers modifiers;
    // How far the user has a notch scroll: lines down, characters sideways; 0 a page.
    int lines = 3;
    int characters = 3;
};

// The stock pictures a button may show beside its caption.
enum class Glyph { No, Close };

// How one line of text goes in its area.
struct TextLayout
{
    TAlignment alignment = taLeftJustify;
    bool middle = false; // centred vertically, else at the top
    // A button's caption: an '&' marks the accelerator, shown underlined, not itself.
    bool accelerator = false;
};

// The drawing a control is painted with, on a surface of the platform's, in the surface's
// coordinates: a pixel is a layout pixel, whatever the screen's scale.
class Painter
{
public:
    // The surface's size.
    virtual Size size() const = 0;
    virtual void fill(const Rect &rect, TColor color) = 0;
    // A one-pixel rectangle along the inside of box: light on top and left, dark on the
    // bottom and right.
    virtual void edge(const Rect &box, TColor light, TColor dark) = 0;
    // The disc inscribed in the square, filled, its outline on its outermost pixels.
    virtual void disc(const Rect &square, TColor fill, TColor outline) = 0;
    // One line of text in the font, in the font's colour; it is not clipped to its area.
    virtual void text(
        const Rect &area, std::u16string_view text, const TFont &font, const TextLayout &layout)
        = 0;
    // The dotted rectangle around what has the keyboard focus.
    virtual void focusRect(const Rect &rect) = 0;
    // A stock picture in its square of 16 pixels.
    virtual void glyph(Glyph glyph, const Rect &square) = 0;
    // The platform's titled, etched frame around a group of controls, standing on background.
    virtual void groupFrame(
        const Rect &box, std::u16string_view caption, const TFont &font, TColor background)
        = 0;

protected:
    ~Painter() = default;
};

// What the layer tells an accessibility bridge has changed about a control. The focus is
// not among them: the platform knows where it is.
enum class AccessibleChange { Name, Description, Visibility, Pressed, Checked };

// What a control is to assistive technology; each bridge says it in its platform's terms.
enum class AccessibleRole { Window, Panel, Group, Text, Button, Image };

// All that a screen reader is told of one control, as the layer decides it
// (TControl::describe): a bridge maps it, and adds only what its platform knows itself
// (where the focus is, where the control lies on the screen).
struct AccessibleDescription
{
    AccessibleRole role = AccessibleRole::Panel;
    String name;
    String description;
    // The text it shows, as it is read ("8 0" for "80"), where a screen reader reads it as
    // text on the line where it shows (TControl::characterBounds); none where its name says
    // more than what it shows.
    std::optional<String> text;
    bool showing = false; // it and all its parents visible
    bool focusable = false;
    bool pressed = false; // drawn pushed in
    bool checkable = false; // switches something on and off
    bool checked = false;
    // Where it shows, in its own coordinates: a shape's figure, not its whole box.
    Rect bounds;
    // What its default action (TControl::doDefaultAction) is called; empty where it has none.
    String action;
    // The keys that click it from anywhere in its window ("Alt+C"), or empty.
    String shortcut;
};

// What the platform shows for one control. The layer calls it; an event it causes (the
// focus arriving, say) may reach the layer before the call returns.
class ControlPeer
{
public:
    virtual ~ControlPeer() = default;

    // The control's parent's peer, or null. Windowed controls lie above the graphic ones
    // of their parent; graphic controls are painted in the order they were given their
    // parent, later ones on top.
    virtual void setParent(ControlPeer *parent) = 0;
    // The control's name, for the platform's tools (an object name), not for users.
    virtual void setName(const String &name) = 0;
    virtual void setBounds(const Rect &bounds) = 0;
    virtual void setVisible(bool visible) = 0;
    // The font the control draws with, its own or inherited.
    virtual void setFont(const TFont &font) = 0;
    // The extent of one line of text in that font: its advance and the font's line height.
    virtual Size textExtent(std::u16string_view text) const = 0;
    // Paint the control anew (TControl::paint), soon.
    virtual void repaint() = 0;
    // Give the control the keyboard focus (windowed controls only).
    virtual void takeFocus() = 0;
    virtual void accessibleChanged(AccessibleChange change) = 0;
};

// What the platform shows for a top-level window.
class FormPeer : public ControlPeer
{
public:
    virtual void setCaption(const String &caption) = 0;
    // By its name among the program's icons ("window").
    virtual void setIcon(const String &name) = 0;
    // Outer position and size, frame included, at which the window opens.
    virtual void setDesignedBounds(const Rect &outer) = 0;
    virtual void show() = 0;
    // Closing the main window ends the event loop.
    virtual void close() = 0;
    // Has a screen reader say the message at once, politely.
    virtual void announce(const String &message) = 0;
    // The part of the content in the client area: the point of it at the client area's top
    // left corner, and the client area's size.
    virtual Rect visibleContent() const = 0;
    // Scrolls the content so that this point of it is at the client area's top left corner,
    // as far as the content reaches.
    virtual void scrollTo(Point position) = 0;
};

// What a control's peer is, fixed when it is made.
struct PeerTraits
{
    // A window of its own, above the graphic controls of its parent; else it is painted on
    // its parent (TWinControl, TGraphicControl).
    bool windowed = true;
    // Takes the keyboard focus (Tab stops at it).
    bool tabStop = false;
    // Paints every pixel of its rectangle: what lies beneath need not be painted first.
    bool opaque = false;
};

class Platform
{
public:
    virtual ~Platform() = default;

    virtual std::unique_ptr<ControlPeer> createPeer(TControl &control, const PeerTraits &traits)
        = 0;
    virtual std::unique_ptr<FormPeer> createFormPeer(TForm &form) = 0;
    // Runs the event loop until the main window, shown already, has closed; the exit code.
    virtual int run(TForm &mainForm) = 0;
    // Whether the user has chosen a high-contrast theme, in which what the program shows takes
    // the system's colours (Contrast); a back end repaints its windows when that changes.
    virtual bool highContrast() const = 0;
    // Tells the user in one line, in the platform's way, of a fault in the program itself;
    // the program then ends (stopWithProgramError).
    virtual void tellProgramError(const String &line) = 0;
};

// A back end's factory; programPath is argv[0], and may be null.
using Factory = std::unique_ptr<Platform> (*)(const char *programPath);

// The back end the build chose (KALVORANZ_BACKEND).
Factory buildChoice();

// The platform of the running application; TApplication makes it.
Platform &platform();

} // namespace Backend
