// SPDX-License-Identifier: GPL-3.0-or-later
// The control layer in a web page: each control an element of the page (a real button for
// a tab stop), painted on a canvas of its own by the layer's painting, told to assistive
// technology by ARIA attributes from what the layer says of it (TControl::describe); the
// page's keys, pointer and focus handed to the layer. What the page itself does is in dom.js.
#include "Caption.h"
#include "Dom.h"
#include "Faces.h"
#include "PageCodes.h"
#include "TControl.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "Words.h"

#include <emscripten.h>

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

unsigned toRgb(TColor color)
{
    if (isSystemColor(color)) {
        const int forced = kalvoranzDomSystemColor(systemColorIndex(color));
        if (forced >= 0)
            return unsigned(forced);
    }
    const TColor rgb = withDefaultSystemColors(color);
    return unsigned(redOf(rgb)) << 16 | unsigned(greenOf(rgb)) << 8 | unsigned(blueOf(rgb));
}

// The face that stands in for the bitmap face where the layer says it serves (Faces), as on
// Linux.
constexpr std::u16string_view StandIn = u"Liberation Sans";

String cssFont(std::u16string_view name, double pixels, bool bold, bool italic)
{
    // Enough digits for a fitted size's fraction of a pixel.
    char size[32];
    std::snprintf(size, sizeof size, "%.17g", pixels);
    String css;
    if (italic)
        css += u"italic ";
    if (bold)
        css += u"bold ";
    css += fromUtf8(size) + u"px \"" + String(name) + u"\"";
    return css;
}

int textWidth(const String &css, std::u16string_view text)
{
    return kalvoranzDomTextWidth(css.data(), int(css.size()), text.data(), int(text.size()));
}

// A font as CSS writes it, at the page's device-pixel ratio: the page's faces carry the
// classic names. Where the stand-in serves, it is fitted in device pixels, the pixels it is
// drawn in, so its CSS size may be fractional. After a zoom the face follows the new ratio,
// as a desktop's follows the screen a window moves to (kalvoranzRatioChanged).
String cssFont(const TFont &font)
{
    const double ratio = kalvoranzDomRatio();
    if (!Faces::standInServes(font, ratio))
        return cssFont(font.name, font.height, font.bold, font.italic);
    using Served = std::tuple<String, int, bool, bool, double>;
    static std::map<Served, String> known;
    const Served served { font.name, font.height, font.bold, font.italic, ratio };
    const auto found = known.find(served);
    if (found != known.end())
        return found->second;
    // The sample measured a hundred times as large, for the fractions of a pixel.
    const double sample = textWidth(cssFont(StandIn, 100.0 * font.height, font.bold, font.italic),
                              Faces::SizingSample)
        * ratio / 100;
    const double fitted = Faces::fittedHeight(font, ratio, font.height * ratio, sample);
    return known[served] = cssFont(StandIn, fitted / ratio, font.bold, font.italic);
}

// The page's own texts, the caption's, in the font the layer's default one is served by.
void servePageFont()
{
    const String css = cssFont(TFont());
    kalvoranzDomSetPageFont(css.data(), int(css.size()));
}

struct FontMetrics
{
    int ascent = 0;
    int descent = 0;
};

FontMetrics metricsOf(const String &css)
{
    static std::map<String, FontMetrics> known;
    const auto found = known.find(css);
    if (found != known.end())
        return found->second;
    const int packed = kalvoranzDomFontMetrics(css.data(), int(css.size()));
    return known[css] = { packed & 0xFFFF, packed >> 16 };
}

class Element;
// Every element by its number, which the page knows it by; 0 is none.
std::vector<Element *> elements { nullptr };

// The page's element that shows a control: every peer is one. A graphic control (a label, a
// shape) is painted on its parent's canvas, after the parent, in the order the parent was
// given them; its element is there for assistive technology and the pointer.
class Element
{
public:
    Element(TControl &control, Page::Element kind)
        : m_control(control)
        , m_id(int(elements.size()))
        , m_graphic(kind == Page::Element::Graphic)
    {
        elements.push_back(this);
        kalvoranzDomCreate(m_id, int(kind));
    }
    virtual ~Element()
    {
        elements[std::size_t(m_id)] = nullptr;
        kalvoranzDomRemove(m_id);
        if (m_graphic)
            requestPaint();
    }

    static Element *byId(int id)
    {
        if (id <= 0 || std::size_t(id) >= elements.size())
            return nullptr;
        return elements[std::size_t(id)];
    }

    TControl &control() const { return m_control; }
    bool graphic() const { return m_graphic; }
    Backend::Size size() const { return m_size; }

    void requestPaint()
    {
        if (!m_graphic)
            kalvoranzDomRequestPaint(m_id);
        else if (Element *parent = byId(m_parentId))
            parent->requestPaint();
    }

    // All from describe(); decoration is left out of what a screen reader finds.
    void updateAccessible()
    {
        const Backend::AccessibleDescription said = m_control.describe();
        kalvoranzDomSetAccessible(m_id, int(said.role), said.name.data(), int(said.name.size()),
            said.description.data(), int(said.description.size()), said.shortcut.data(),
            int(said.shortcut.size()), said.checkable, said.checked, m_control.isDecoration());
    }

protected:
    void setParentElement(Element *parent)
    {
        requestPaint();
        m_parentId = parent ? parent->m_id : 0;
        kalvoranzDomSetParent(m_id, m_parentId);
        updateAccessible();
        requestPaint();
    }

    void place(const Backend::Rect &bounds)
    {
        const int size
            = kalvoranzDomSetBounds(m_id, bounds.left, bounds.top, bounds.width, bounds.height);
        m_size = { size & 0xFFFF, size >> 16 };
        requestPaint();
    }

    TControl &m_control;
    const int m_id;
    const bool m_graphic;
    TFont m_font;

private:
    int m_parentId = 0;
    Backend::Size m_size;
};

// A peer, a control's or a window's, on its element.
template <class Peer> class ElementPeer : public Peer, public Element
{
public:
    using Element::Element;

    void setParent(Backend::ControlPeer *parent) override
    {
        setParentElement(dynamic_cast<Element *>(parent));
    }
    void setName(const String &name) override
    {
        kalvoranzDomSetName(m_id, name.data(), int(name.size()));
    }
    void setBounds(const Backend::Rect &bounds) override { place(bounds); }
    void setVisible(bool visible) override
    {
        kalvoranzDomSetVisible(m_id, visible);
        if (m_graphic)
            requestPaint();
    }
    void setFont(const TFont &font) override
    {
        m_font = font;
        requestPaint();
    }
    Backend::Size textExtent(std::u16string_view text) const override
    {
        const String css = cssFont(m_font);
        const FontMetrics metrics = metricsOf(css);
        return { textWidth(css, text), metrics.ascent + metrics.descent };
    }
    void repaint() override { requestPaint(); }
    void takeFocus() override { kalvoranzDomFocus(m_id); }
    void accessibleChanged(Backend::AccessibleChange) override { updateAccessible(); }
};

using WebControlPeer = ElementPeer<Backend::ControlPeer>;

class WebFormPeer;
WebFormPeer *mainWindow = nullptr;

// The window: its frame, and its client area as its element.
class WebFormPeer final : public ElementPeer<Backend::FormPeer>
{
public:
    explicit WebFormPeer(TForm &form)
        : ElementPeer(form, Page::Element::Window)
        , m_form(form)
    {
    }
    ~WebFormPeer() override
    {
        if (mainWindow == this)
            mainWindow = nullptr;
    }

    TForm &form() const { return m_form; }

    void setCaption(const String &caption) override
    {
        kalvoranzDomSetCaption(caption.data(), int(caption.size()));
    }
    void setIcon(const String &name) override
    {
        kalvoranzDomSetIcon(name.data(), int(name.size()));
    }
    // The page shows the window at its top left corner: only its size is the design's.
    void setDesignedBounds(const Backend::Rect &outer) override
    {
        place({ 0, 0, outer.width, outer.height });
    }
    // What assistive technology reads is complete now (a readout's caption may have been
    // given after its parent): all of it is told once, changes after.
    void show() override
    {
        mainWindow = this;
        servePageFont();
        for (Element *element : elements) {
            if (element)
                element->updateAccessible();
        }
        kalvoranzDomShow(m_id);
    }
    void close() override
    {
        const String line = m_form.caption() + String(Words::HasEnded);
        kalvoranzDomClose(
            line.data(), int(line.size()), Words::StartAgain.data(), int(Words::StartAgain.size()));
    }
    void announce(const String &message) override
    {
        kalvoranzDomAnnounce(message.data(), int(message.size()));
    }
    Backend::Rect visibleContent() const override
    {
        int bounds[4] {};
        kalvoranzDomVisibleContent(bounds);
        return { bounds[0], bounds[1], bounds[2], bounds[3] };
    }
    void scrollTo(Backend::Point position) override
    {
        kalvoranzDomScrollTo(position.x, position.y);
    }

private:
    TForm &m_form;
};

// Paints on a control's canvas, in layout pixels; the page maps them onto device pixels.
class CanvasPainter : public Backend::Painter
{
public:
    explicit CanvasPainter(Backend::Size size)
        : m_size(size)
    {
    }

    Backend::Size size() const override { return m_size; }
    void fill(const Backend::Rect &rect, TColor color) override
    {
        kalvoranzDomFill(rect.left, rect.top, rect.width, rect.height, toRgb(color));
    }
    void edge(const Backend::Rect &box, TColor light, TColor dark) override
    {
        fill({ box.left, box.top, box.width - 1, 1 }, light);
        fill({ box.left, box.top, 1, box.height - 1 }, light);
        fill({ box.left, box.bottom() - 1, box.width, 1 }, dark);
        fill({ box.right() - 1, box.top, 1, box.height }, dark);
    }
    void disc(const Backend::Rect &square, TColor fill, TColor outline) override
    {
        kalvoranzDomDisc(square.left, square.top, square.width, toRgb(fill), toRgb(outline));
    }
    void text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
        const Backend::TextLayout &layout) override
    {
        const String css = cssFont(font);
        const FontMetrics metrics = metricsOf(css);
        const String shown = layout.accelerator ? Caption::plain(text) : String(text);
        const int width = textWidth(css, shown);
        int left = area.left;
        if (layout.alignment == taCenter)
            left += (area.width - width) / 2;
        else if (layout.alignment == taRightJustify)
            left += area.width - width;
        int top = area.top;
        if (layout.middle)
            top += (area.height - metrics.ascent - metrics.descent) / 2;
        const int baseline = top + metrics.ascent;
        kalvoranzDomText(left, baseline, shown.data(), int(shown.size()), css.data(),
            int(css.size()), toRgb(font.color));
        if (!layout.accelerator)
            return;
        const std::size_t place = Caption::acceleratorPlace(text);
        if (place == std::u16string_view::npos)
            return;
        // The marked letter underlined, a pixel below the baseline, under its advance.
        const int from = textWidth(css, std::u16string_view(shown).substr(0, place));
        const int to = textWidth(css, std::u16string_view(shown).substr(0, place + 1));
        fill({ left + from, baseline + 1, to - from, 1 }, font.color);
    }
    void focusRect(const Backend::Rect &rect) override
    {
        kalvoranzDomFocusRect(rect.left, rect.top, rect.width, rect.height, toRgb(clBtnText));
    }
    void glyph(Backend::Glyph glyph, const Backend::Rect &square) override
    {
        switch (glyph) {
        case Backend::Glyph::Close:
            kalvoranzDomCloseGlyph(square.left, square.top);
            break;
        case Backend::Glyph::No:
            kalvoranzDomNoGlyph(square.left, square.top);
            break;
        }
    }
    void groupFrame(const Backend::Rect &box, std::u16string_view caption, const TFont &font,
        TColor background) override
    {
        const String css = cssFont(font);
        const FontMetrics metrics = metricsOf(css);
        TGroupBox::paintEtchedFrame(*this, box, caption, font, background,
            { textWidth(css, caption), metrics.ascent + metrics.descent });
    }

private:
    const Backend::Size m_size;
};

class WebPlatform : public Backend::Platform
{
public:
    // Tab stops are buttons, the only element here that takes the focus.
    std::unique_ptr<Backend::ControlPeer> createPeer(
        TControl &control, const Backend::PeerTraits &traits) override
    {
        const Page::Element kind = !traits.windowed ? Page::Element::Graphic
            : traits.tabStop                        ? Page::Element::Button
                                                    : Page::Element::Windowed;
        return std::make_unique<WebControlPeer>(control, kind);
    }
    std::unique_ptr<Backend::FormPeer> createFormPeer(TForm &form) override
    {
        return std::make_unique<WebFormPeer>(form);
    }
    // The page's own loop runs on: the program lives on after main() has returned.
    int run(TForm &) override
    {
        emscripten_exit_with_live_runtime();
        return 0;
    }
    // A browser's forced colours do not reach the canvases: the layer paints in them.
    bool highContrast() const override { return kalvoranzDomForcedColors() != 0; }
    void tellProgramError(const String &line) override
    {
        kalvoranzDomProgramError(line.data(), int(line.size()));
    }
};

TControl *controlById(int id)
{
    Element *element = Element::byId(id);
    return element ? &element->control() : nullptr;
}

Backend::Modifiers toModifiers(int bits)
{
    return { (bits & Page::Shift) != 0, (bits & Page::Control) != 0, (bits & Page::Alt) != 0,
        (bits & Page::Meta) != 0 };
}

} // namespace

// What the page hands the layer. A number the page no longer knows a control by is ignored.
extern "C" {

EMSCRIPTEN_KEEPALIVE void kalvoranzPaint(int id)
{
    Element *element = Element::byId(id);
    if (!element || element->graphic())
        return;
    kalvoranzDomBeginPaint(id, 0, 0);
    CanvasPainter whole(element->size());
    const TControl &control = element->control();
    control.draw(whole);
    const auto *container = dynamic_cast<const TWinControl *>(&control);
    for (const TControl *child : container ? container->controls() : std::vector<TControl *>()) {
        if (child->isWindowed() || !child->visible())
            continue;
        kalvoranzDomBeginPaint(0, child->left(), child->top());
        CanvasPainter painter({ child->width(), child->height() });
        child->draw(painter);
    }
}

// To the control with the focus, or with none (id 0) to the window.
EMSCRIPTEN_KEEPALIVE void kalvoranzKey(
    int id, int pressed, int key, int character, int modifiers, int autoRepeat)
{
    TControl *control = controlById(id);
    if (!control && mainWindow)
        control = &mainWindow->form();
    if (!control)
        return;
    const Backend::KeyEvent event { Backend::Key(key), char16_t(character), toModifiers(modifiers),
        autoRepeat != 0 };
    if (pressed)
        control->keyPress(event);
    else
        control->keyRelease(event);
}

// phase: a Page::PointerPhase; at a point in the control's own coordinates.
EMSCRIPTEN_KEEPALIVE void kalvoranzPointer(int id, int phase, int x, int y)
{
    TControl *control = controlById(id);
    if (!control)
        return;
    const Backend::Point point { x, y };
    switch (Page::PointerPhase(phase)) {
    case Page::PointerPhase::Pressed:
        control->pointerPress(point);
        break;
    case Page::PointerPhase::Moved:
        control->pointerMove(point);
        break;
    case Page::PointerPhase::Released:
        control->pointerRelease(point);
        break;
    case Page::PointerPhase::TakenAway:
        control->pointerCancel();
        break;
    }
}

EMSCRIPTEN_KEEPALIVE void kalvoranzFocus(int id, int focused)
{
    if (TControl *control = controlById(id))
        control->focusChanged(focused != 0);
}

// Assistive technology's default action, as the control has it (a button is clicked).
EMSCRIPTEN_KEEPALIVE void kalvoranzDefaultAction(int id)
{
    if (TControl *control = controlById(id))
        control->doDefaultAction();
}

// Everything painted anew: the browser's forced colours changed.
EMSCRIPTEN_KEEPALIVE void kalvoranzRepaintAll()
{
    for (Element *element : elements) {
        if (element)
            element->requestPaint();
    }
}

// The device-pixel ratio changed, and with it perhaps the face that serves a font: the texts
// fit themselves to it, as on a desktop when the screen serves the fonts anew.
EMSCRIPTEN_KEEPALIVE void kalvoranzRatioChanged()
{
    for (Element *element : elements) {
        if (element)
            element->control().fontMetricsChanged();
    }
    servePageFont();
    kalvoranzRepaintAll();
}

// The window's close box.
EMSCRIPTEN_KEEPALIVE void kalvoranzCloseWindow()
{
    if (mainWindow)
        mainWindow->form().close();
}
}

namespace WebBackend {

std::unique_ptr<Backend::Platform> create(const char *)
{
    return std::make_unique<WebPlatform>();
}

} // namespace WebBackend
