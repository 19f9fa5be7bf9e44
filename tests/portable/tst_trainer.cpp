// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's behaviour through the control layer's own interface, on whichever back end
// this test was built for: the start state, switching bits, the readouts, RESET, the keys,
// the pointer and the tab order, and the sizes the texts take.
#include "AccessibleNames.h"
#include "Check.h"
#include "Contrast.h"
#include "Json.h"
#include "TApplication.h"
#include "Unit1.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Backend::Key;
using Backend::KeyEvent;
using Backend::Modifiers;

// The flags are given by position: Shift, Ctrl, Alt, and a fourth that stays unset in all of
// these. Reordering the fields of Backend::Modifiers would silently change what the keys below
// mean.
constexpr Modifiers None {};
constexpr Modifiers Shift { true, false, false, false };
constexpr Modifiers Control { false, true, false, false };
constexpr Modifiers Alt { false, false, true, false };

// A fresh window, as at program start.
std::unique_ptr<TForm1> open()
{
    // These globals outlive a window, so without this a total left by one case would run into the
    // next. They are cleared before the form is created, because startState finds Weights filled
    // and LastWeight at 1.0 once the window is open; clearing them afterwards would wipe that out.
    Total = 0;
    LastWeight = 0.0;
    Weights = {};
    auto form = std::make_unique<TForm1>();
    form->show();
    return form;
}

// A key pressed and let go, where the platform sends it: to the control with the focus, or
// to the window.
void press(TForm1 &form, Key key, Modifiers modifiers = None, char16_t character = 0)
{
    // The target is looked up once and kept for both halves of the key stroke. Looking it up again
    // for the release would, after Tab, send that release to the button that has just received the
    // focus.
    TControl *target = form.focused() ? form.focused() : &form;
    const KeyEvent event { key, character, modifiers, false };
    target->keyPress(event);
    // A key's own action may have moved the focus; the release goes where the press went.
    target->keyRelease(event);
}

// Letters travel as Key::Other with the character beside it, whereas the named keys such as Tab
// and Escape pass a character of 0 here.
void typeCharacter(TForm1 &form, char16_t character, Modifiers modifiers = None)
{
    press(form, Key::Other, modifiers, character);
}

// A click of the pointer in the middle of a control.
void click(TControl *control)
{
    // The point is relative to the control's own corner. A bit button of 30 × 25 is pressed at
    // (15, 12). The press also moves the focus to the button, which matters to cases that use the
    // keyboard afterwards.
    const Backend::Point middle { control->width() / 2, control->height() / 2 };
    control->pointerPress(middle);
    control->pointerRelease(middle);
}

void clickBit(int bitNumber)
{
    // The arrays run from left to right as on the window, with bit 7 at position 0, so bit 4 is at
    // position 3. Tests that index the arrays directly use positions, not bit numbers.
    click(BitButtons[7 - bitNumber]);
}

std::vector<String> readouts(const TForm1 &form)
{
    // The order is the bit last switched, the value it now contributes, the total, the total in
    // hex, then the low and the high hex digit as decimal numbers. Bit 7 alone reads "7 128 128 80
    // 0 8": the low digit comes before the high one.
    return { form.lblOutput->caption(), form.Label3->caption(), form.Label4->caption(),
        form.HexLabel->caption(), form.HexLabel0->caption(), form.HexLabel1->caption() };
}

String joined(const std::vector<String> &texts)
{
    String all;
    for (const String &text : texts)
        all += (all.empty() ? u"" : u" ") + text;
    return all;
}

String lamps()
{
    String shown;
    // A lamp in any colour but silver or red becomes a question mark, so a wrong colour shows up
    // in the comparison and cannot pass for a lamp that is off.
    for (const TShape *lamp : LampShapes)
        shown += lamp->brushColor() == clSilver ? u'.' : lamp->brushColor() == clRed ? u'R' : u'?';
    return shown;
}

String shownWeights()
{
    String shown;
    // Hidden labels count as 0 whatever their caption says; the captions are there from the start
    // and only their visibility follows the bits.
    for (const TLabel *weight : WeightLabels)
        shown += weight->visible() ? u'1' : u'0';
    return shown;
}

void startState(Check &check)
{
    auto form = open();
    // At the start the hex readout is a single "0". After bits have been switched on and off again
    // it is "00", as the table in toggling expects.
    check.equal("start: readouts", joined(readouts(*form)), u"0 0 0 0 0 0");
    check.equal("start: lamps", lamps(), u"........");
    check.equal("start: place values hidden", shownWeights(), u"00000000");
    String captions;
    for (int p = 0; p < BitCount; ++p) {
        captions += BitButtons[p]->caption() + u"/" + WeightLabels[p]->caption() + u" ";
        // Position 0 holds 128 and position 7 holds 1, the same left to right order as the
        // buttons.
        check.equal("start: place value " + std::to_string(p), Weights[p], double(1 << (7 - p)));
    }
    check.equal("start: columns", captions, u"7/128 6/64 5/32 4/16 3/8 2/4 1/2 0/1 ");
    // This is where a new window differs from one that was reset: RESET leaves the last weight at
    // 0.0, though the readouts are the same.
    check.equal("start: last weight", LastWeight, 1.0);
    check.equal("start: the focus on RESET", form->focused() == form->BitBtn2, true);
}

void toggling(Check &check)
{
    struct Row
    {
        const char *name;
        std::vector<int> bits; // bit numbers clicked, in order
        const char16_t *readouts;
        const char16_t *lamps;
        std::int64_t total;
    };
    // Clicking bits 3 and 1 gives 8 + 2 = 10: the last bit is 1, worth 2, the total is 10 or 0A,
    // and the digits are 10 and 0. Switching a bit off keeps its number in the first readout but
    // shows 0 as its value, so 5 twice reads "5 0 0 00 0 0". In the last row bit 7 stays on
    // throughout and keeps the total at 128.
    const Row rows[] = {
        { "bit 7 on", { 7 }, u"7 128 128 80 0 8", u"R.......", 128 },
        { "every bit on", { 7, 6, 5, 4, 3, 2, 1, 0 }, u"0 1 255 FF 15 15", u"RRRRRRRR", 255 },
        { "value 10", { 3, 1 }, u"1 2 10 0A 10 0", u"....R.R.", 10 },
        { "on and off again", { 5, 5 }, u"5 0 0 00 0 0", u"........", 0 },
        { "bit 0 off", { 0, 0 }, u"0 0 0 00 0 0", u"........", 0 },
        { "bit 2 on, bit 7 on, bit 2 off", { 2, 7, 2 }, u"2 0 128 80 0 8", u"R.......", 128 },
    };
    for (const Row &row : rows) {
        auto form = open();
        for (int bit : row.bits)
            clickBit(bit);
        const std::string name = std::string("toggle, ") + row.name;
        check.equal(name + ": readouts", joined(readouts(*form)), row.readouts);
        check.equal(name + ": lamps", lamps(), row.lamps);
        check.equal(name + ": total", Total, row.total);
        // The expected visibility is worked out from the lamps, which were compared with the row
        // just before. That ties each place value to its lamp without another column in the table.
        String weightsShown;
        for (char16_t lamp : lamps())
            weightsShown += lamp == u'R' ? u'1' : u'0';
        check.equal(name + ": place values shown with their lamps", shownWeights(), weightsShown);
    }
}

void reset(Check &check)
{
    // The histories are no bit on, one bit on, all of them on, and one switched on and off again.
    // Their click counts differ, so the count is enough to tell the cases apart by name.
    const std::vector<std::vector<int>> before
        = { {}, { 7 }, { 7, 6, 5, 4, 3, 2, 1, 0 }, { 6, 6 } };
    for (const auto &bits : before) {
        auto form = open();
        for (int bit : bits)
            clickBit(bit);
        click(form->BitBtn2);
        const std::string name = "RESET after " + std::to_string(bits.size()) + " clicks";
        check.equal(name + ": readouts", joined(readouts(*form)), u"0 0 0 0 0 0");
        check.equal(name + ": lamps", lamps(), u"........");
        check.equal(name + ": place values", shownWeights(), u"00000000");
        check.equal(name + ": total", Total, std::int64_t(0));
        check.equal(name + ": last weight", LastWeight, 0.0);
        // Clearing the readouts alone would pass the checks above. If a button still believed it
        // was on after RESET, clicking it would switch it off and show 0, so this click proves
        // that the buttons' own state was cleared too. Bit 4 is among the bits on before RESET in
        // the case with eight clicks.
        clickBit(4);
        check.equal(name + ": the next click switches on", form->Label3->caption(), u"16");
    }
}

void keys(Check &check)
{
    struct Row
    {
        const char *name;
        int focus; // bit position, or -1 for RESET
        void (*act)(TForm1 &);
        const char16_t *total; // Label4 afterwards, from bits 7 and 2 on (132)
    };
    // Each case starts from 128 + 4 = 132. Position 3 is bit 4, worth 16, so one switch gives 148,
    // two give 132 again, and a reset gives 0. A stray click after a reset would show as 16.
    const Row rows[] = {
        { "Esc on RESET resets", -1, [](TForm1 &f) { press(f, Key::Escape); }, u"0" },
        { "Esc on bit 0 resets", 7, [](TForm1 &f) { press(f, Key::Escape); }, u"0" },
        { "Shift+Esc does nothing", 3, [](TForm1 &f) { press(f, Key::Escape, Shift); }, u"132" },
        { "Ctrl+Esc does nothing", 3, [](TForm1 &f) { press(f, Key::Escape, Control); }, u"132" },
        { "Alt+Esc does nothing", -1, [](TForm1 &f) { press(f, Key::Escape, Alt); }, u"132" },
        { "Enter on bit 4 switches it", 3, [](TForm1 &f) { press(f, Key::Enter); }, u"148" },
        { "Shift+Enter does nothing", 3, [](TForm1 &f) { press(f, Key::Enter, Shift); }, u"132" },
        { "Space on bit 4 switches it", 3, [](TForm1 &f) { press(f, Key::Space); }, u"148" },
        { "Enter on RESET resets", -1, [](TForm1 &f) { press(f, Key::Enter); }, u"0" },
        { "a held Enter switches on every repeat", 3,
            [](TForm1 &f) {
                // On, then off again with the first repeat.
                for (bool repeat : { false, true })
                    f.focused()->keyPress({ Key::Enter, 0, None, repeat });
                // The release must not switch the bit again: 132 goes to 148 with the press and
                // back to 132 with the repeat, and a third switch would leave 148.
                f.focused()->keyRelease({ Key::Enter, 0, None, false });
            },
            u"132" },
        { "a held Space switches once, on release", 3,
            [](TForm1 &f) {
                // The button is kept in a variable so that every event of the sequence reaches the
                // same control, whatever happens to the focus on the way.
                TControl *bit = f.focused();
                bit->keyPress({ Key::Space, u' ', None, false });
                // Key repeat is modelled here as pairs of release and press, both flagged as
                // repeats. Only the last release, without the flag, may click. If the three
                // flagged ones counted too, there would be four switches and the total would be
                // back at 132.
                for (int i = 0; i < 3; ++i) {
                    bit->keyRelease({ Key::Space, u' ', None, true });
                    bit->keyPress({ Key::Space, u' ', None, true });
                }
                bit->keyRelease({ Key::Space, u' ', None, false });
            },
            u"148" },
        { "Esc during a Space press resets without a click", 3,
            [](TForm1 &f) {
                TControl *bit = f.focused();
                bit->keyPress({ Key::Space, u' ', None, false });
                // Esc acts while Space is still down and has to end that press as well. Otherwise
                // the release of Space would click after the reset and leave bit 4 on.
                bit->keyPress({ Key::Escape, 0, None, false });
                bit->keyRelease({ Key::Space, u' ', None, false });
            },
            u"0" },
        { "Esc during a pointer press resets without a click", 3,
            [](TForm1 &f) {
                TControl *bit = f.focused();
                bit->pointerPress({ 5, 5 });
                bit->keyPress({ Key::Escape, 0, None, false });
                // Moving within the button after Esc must not take the press up again, and the
                // release that follows must find nothing to complete.
                bit->pointerMove({ 6, 6 });
                bit->pointerRelease({ 5, 5 });
            },
            u"0" },
        { "a press let go outside is no click", 3,
            [](TForm1 &f) {
                TControl *bit = f.focused();
                bit->pointerPress({ 5, 5 });
                // An x of 200 is well past the right edge of a button 30 pixels wide, so the press
                // is let go outside it.
                bit->pointerMove({ 200, 5 });
                bit->pointerRelease({ 200, 5 });
            },
            u"132" },
        { "a pointer press the platform takes away is no click", 3,
            [](TForm1 &f) {
                TControl *bit = f.focused();
                bit->pointerPress({ 5, 5 });
                bit->pointerCancel();
                // A release can still arrive after the press was taken away; it lies inside the
                // button, but has to be ignored.
                bit->pointerRelease({ 5, 5 });
            },
            u"132" },
        { "a press Space shares ends with Space, the pointer taken away", 3,
            [](TForm1 &f) {
                TControl *bit = f.focused();
                bit->keyPress({ Key::Space, u' ', None, false });
                bit->pointerPress({ 5, 5 });
                // Two sources hold the button down, and the cancel takes away only the pointer's
                // share. Releasing Space then completes one click, so the total is 148: neither no
                // click nor two.
                bit->pointerCancel();
                bit->keyRelease({ Key::Space, u' ', None, false });
            },
            u"148" },
        { "a typed letter without an accelerator does nothing", 3,
            [](TForm1 &f) { typeCharacter(f, u'r'); }, u"132" },
    };
    for (const Row &row : rows) {
        auto form = open();
        clickBit(7);
        clickBit(2);
        // The cast gives both branches of the conditional the same pointer type.
        TControl *focus
            = row.focus < 0 ? static_cast<TControl *>(form->BitBtn2) : BitButtons[row.focus];
        // This comes after the two clicks because a pointer press takes the focus with it; set
        // earlier, the focus would be on bit 2 when the keys arrive.
        form->setFocused(focus);
        row.act(*form);
        const std::string name = std::string("keys, ") + row.name;
        check.equal(name + ": total", form->Label4->caption(), row.total);
        check.equal(name + ": the focus stays", form->focused() == focus, true);
        // RESET is looked at as well as the focused button, since Esc performs a reset from
        // wherever the focus is. The cast holds because the focus here is either RESET or a bit
        // button.
        check.equal(name + ": no button left down",
            form->BitBtn2->isDown() || static_cast<TButton *>(focus)->isDown(), false);
    }
}

void closing(Check &check)
{
    struct Row
    {
        const char *name;
        char16_t character;
        Modifiers modifiers;
        int clicks;
    };
    const Row rows[] = {
        { "c", u'c', None, 1 },
        { "C", u'C', Shift, 1 },
        { "Alt+C", u'C', Alt, 1 },
        { "Ctrl+C", u'C', Control, 0 },
        { "s", u's', None, 0 },
    };
    for (const Row &row : rows) {
        auto form = open();
        int clicks = 0;
        // Replacing the handler counts the clicks in place of what the button would otherwise do,
        // so the window stays usable for the checks.
        form->BitBtn3->OnClick = [&clicks](TObject *) { ++clicks; };
        // The focus is put on a bit button, away from the close button, so a click on the latter
        // can only come from its accelerator. The letter works with or without Alt and in either
        // case, but not with Ctrl.
        form->setFocused(BitButtons[5]);
        typeCharacter(*form, row.character, row.modifiers);
        check.equal(std::string("closing by ") + row.name, clicks, row.clicks);
    }
}

String focusedName(const TForm1 &form)
{
    // A lost focus appears as "none" in the comparison, where calling through a null pointer would
    // end the program.
    return form.focused() ? form.focused()->accessibleName() : u"none";
}

void tabOrder(Check &check)
{
    auto form = open();
    String order = focusedName(*form);
    // There are ten buttons, RESET, the close button and eight bits, so ten presses come back to
    // the one that had the focus at first.
    for (int i = 0; i < 10; ++i) {
        press(*form, Key::Tab);
        order += u", " + focusedName(*form);
    }
    check.equal("Tab walks the buttons and round", order,
        u"RESET, Schließen, Bit 7, Bit 6, Bit 5, Bit 4, Bit 3, Bit 2, Bit 1, Bit 0, RESET");
    // From here on, each step starts where the one before it ended. The focus is on RESET now, so
    // the order of these checks matters.
    press(*form, Key::Tab, Shift);
    check.equal("Shift+Tab goes back round the start", focusedName(*form), u"Bit 0");
    press(*form, Key::Right);
    check.equal("Right goes on", focusedName(*form), u"RESET");
    press(*form, Key::Up);
    check.equal("Up goes back", focusedName(*form), u"Bit 0");
    press(*form, Key::Tab, Control);
    check.equal("Ctrl+Tab does nothing", focusedName(*form), u"Bit 0");
    click(BitButtons[2]);
    check.equal("a pointer press gives a bit the focus", focusedName(*form), u"Bit 5");
}

// What a control paints, in the order it paints it, as text: the primitives it uses, where.
class RecordingPainter : public Backend::Painter
{
public:
    explicit RecordingPainter(Backend::Size size)
        : m_size(size)
    {
    }

    // One entry for each call that reaches the painter, in drawing order, so comparing two
    // recordings also compares the order.
    std::vector<std::string> calls;

    Backend::Size size() const override { return m_size; }
    void fill(const Backend::Rect &rect, TColor color) override
    {
        record("fill", rect, std::to_string(color));
    }
    void edge(const Backend::Rect &box, TColor light, TColor dark) override
    {
        record("edge", box, std::to_string(light) + "/" + std::to_string(dark));
    }
    void disc(const Backend::Rect &square, TColor fill, TColor outline) override
    {
        record("disc", square, std::to_string(fill) + "/" + std::to_string(outline));
    }
    // Font and layout are left out of the record. A test that cares about a text's colour needs
    // TextColours instead.
    void text(const Backend::Rect &area, std::u16string_view text, const TFont &,
        const Backend::TextLayout &) override
    {
        record("text", area, toUtf8(text));
    }
    void focusRect(const Backend::Rect &rect) override { record("focus", rect, ""); }
    void glyph(Backend::Glyph glyph, const Backend::Rect &square) override
    {
        record("glyph", square, std::to_string(int(glyph)));
    }
    void groupFrame(
        const Backend::Rect &box, std::u16string_view caption, const TFont &, TColor) override
    {
        record("group", box, toUtf8(caption));
    }

private:
    void record(const char *what, const Backend::Rect &rect, const std::string &detail)
    {
        // An entry reads like "fill 0,0 30x25 " followed by the colour's number. highContrast
        // searches for the part after the size, so a change to this format has to be made there
        // too.
        calls.push_back(std::string(what) + " " + std::to_string(rect.left) + ","
            + std::to_string(rect.top) + " " + std::to_string(rect.width) + "x"
            + std::to_string(rect.height) + " " + detail);
    }

    Backend::Size m_size;
};

enum class Theme { Own, HighContrast };

std::string painted(const TControl &control, Theme theme = Theme::Own)
{
    RecordingPainter recording({ control.width(), control.height() });
    // The contrast painter wraps the recording one and passes its calls on, so what is recorded is
    // what arrives after the colours were exchanged.
    if (theme == Theme::HighContrast) {
        Contrast::Painter painter(recording);
        control.paint(painter);
    } else {
        control.paint(recording);
    }
    std::string all;
    for (const std::string &call : recording.calls)
        all += call + "; ";
    return all;
}

// What a control paints, as pixels: each fill and edge where the painter's contract puts
// it (an edge: a one-pixel rectangle along the inside of its box, light on top and left,
// dark on the bottom and right); of a text, where it begins; of a focus rectangle, where.
class PixelPainter : public RecordingPainter
{
public:
    explicit PixelPainter(Backend::Size size)
        : RecordingPainter(size)
        , m_pixels(std::size_t(size.width * size.height), Unpainted)
    {
    }

    // Neither an RGB colour nor a system colour.
    static constexpr TColor Unpainted = 0x01000000;

    // Pixels are stored row by row. The coordinates are not checked, so callers must stay inside
    // the size given to the constructor.
    TColor at(int x, int y) const { return m_pixels[std::size_t(y * size().width + x)]; }
    // This and the focus rectangle keep the last call only. If no focus rectangle is painted, the
    // member stays at its default, which buttonLook uses to tell that there was none.
    Backend::Point textAt;
    Backend::Rect focus;

    void fill(const Backend::Rect &rect, TColor color) override
    {
        // The rectangle is clipped to the picture, so a control may paint past its edges without
        // writing outside the vector. Right and bottom are exclusive: a width of 1 fills one
        // column.
        for (int y = std::max(rect.top, 0); y < std::min(rect.bottom(), size().height); ++y) {
            for (int x = std::max(rect.left, 0); x < std::min(rect.right(), size().width); ++x)
                m_pixels[std::size_t(y * size().width + x)] = color;
        }
    }
    void edge(const Backend::Rect &box, TColor light, TColor dark) override
    {
        // The light lines stop one pixel short and the dark ones run the full length, so the top
        // right and bottom left corners are dark. In a box of 30 × 25 the light top line covers x
        // 0 to 28, and the dark right one fills column 29 over all 25 rows.
        fill({ box.left, box.top, box.width - 1, 1 }, light);
        fill({ box.left, box.top, 1, box.height - 1 }, light);
        fill({ box.left, box.bottom() - 1, box.width, 1 }, dark);
        fill({ box.right() - 1, box.top, 1, box.height }, dark);
    }
    void text(const Backend::Rect &area, std::u16string_view, const TFont &,
        const Backend::TextLayout &) override
    {
        textAt = { area.left, area.top };
    }
    void focusRect(const Backend::Rect &rect) override { focus = rect; }

private:
    std::vector<TColor> m_pixels;
};

// A button shows with its bevel raised, sunken while it is held down (by the pointer or by
// Space), its content then a pixel right and down; with the focus, the default button's
// black frame and the focus rectangle. Bit 4's button is 30 × 25: its pixels from the top
// left corner inwards along the diagonal, and from the bottom right one.
void buttonLook(Check &check)
{
    struct Look
    {
        std::vector<TColor> fromTopLeft; // (0, 0), (1, 1), (2, 2), (3, 3)
        std::vector<TColor> fromBottomRight; // (29, 24), (28, 23), (27, 22), (26, 21)
        Backend::Point text; // where the caption's area begins
    };
    // With the focus, the black frame takes the outermost pixel and the bevel starts one further
    // in, which is why black comes first in both lists.
    const Look up { { clBlack, clBtnHighlight, cl3DLight, clBtnFace },
        { clBlack, cl3DDkShadow, clBtnShadow, clBtnFace }, { 4, 4 } };
    // Held down, the bevel is a single shadow line on all sides, followed directly by the button's
    // face, and the caption moves from (4, 4) to (5, 5).
    const Look held { { clBlack, clBtnShadow, clBtnFace, clBtnFace },
        { clBlack, clBtnShadow, clBtnFace, clBtnFace }, { 5, 5 } };
    const auto seen = [](const TControl &button) {
        PixelPainter painter({ button.width(), button.height() });
        button.paint(painter);
        Look look { {}, {}, painter.textAt };
        for (int i = 0; i < 4; ++i) {
            look.fromTopLeft.push_back(painter.at(i, i));
            // The 29 and 24 are the last column and row of a button of 30 × 25, so this helper is
            // tied to that size.
            look.fromBottomRight.push_back(painter.at(29 - i, 24 - i));
        }
        return std::pair { look, painter.focus };
    };
    struct Row
    {
        const char *name;
        void (*act)(TControl *);
        // A reference is enough, as both looks are locals declared before the table and live as
        // long as it does.
        const Look &look;
    };
    const Row rows[] = {
        { "up, with the focus", [](TControl *) {}, up },
        { "held by the pointer",
            [](TControl *bit) {
                bit->pointerPress({ 5, 5 });
            },
            held },
        { "held by Space",
            [](TControl *bit) {
                bit->keyPress({ Key::Space, u' ', None, false });
            },
            held },
        { "held, then dragged off",
            [](TControl *bit) {
                bit->pointerPress({ 5, 5 });
                // The press has not ended, but with the pointer off the button it has to be drawn
                // raised again.
                bit->pointerMove({ 200, 5 });
            },
            up },
        { "let go after Esc",
            [](TControl *bit) {
                bit->keyPress({ Key::Space, u' ', None, false });
                // Space is still down at this point; Esc alone has to bring the button up.
                bit->keyPress({ Key::Escape, 0, None, false });
            },
            up },
    };
    for (const Row &row : rows) {
        auto form = open();
        TButton *bit = BitButtons[3];
        form->setFocused(bit);
        // As the platform says once the window is active, which it need not be here.
        bit->focusChanged(true);
        row.act(bit);
        const auto [look, focus] = seen(*bit);
        const std::string name = std::string("a bit button ") + row.name;
        check.equal(name + ", from its top left corner", look.fromTopLeft, row.look.fromTopLeft);
        check.equal(name + ", from its bottom right corner", look.fromBottomRight,
            row.look.fromBottomRight);
        check.equal(name + ", its caption", look.text, row.look.text);
        // The rectangle lies 4 pixels in from each side, 30 - 8 = 22 by 25 - 8 = 17. It is the
        // same for each row, so it does not move with the caption when the button is held.
        check.equal(name + ", its focus rectangle", focus == Backend::Rect { 4, 4, 22, 17 }, true);
    }
    // Without the focus, the bevel is the button's outermost pixels, and no focus rectangle.
    auto form = open();
    // In a new window RESET has the focus, so this bit button is drawn without it. The colours
    // match the raised look with the black frame gone and everything one pixel further out, while
    // the caption stays where it was.
    const auto [look, focus] = seen(*BitButtons[3]);
    check.equal("a bit button without the focus, from its top left corner", look.fromTopLeft,
        std::vector<TColor> { clBtnHighlight, cl3DLight, clBtnFace, clBtnFace });
    check.equal("a bit button without the focus, from its bottom right corner",
        look.fromBottomRight,
        std::vector<TColor> { cl3DDkShadow, clBtnShadow, clBtnFace, clBtnFace });
    check.equal("a bit button without the focus, its caption", look.text, Backend::Point { 4, 4 });
    check.equal(
        "a bit button without the focus, no focus rectangle", focus == Backend::Rect {}, true);
}

// The colours of the texts a painter was given, in order.
class TextColours : public RecordingPainter
{
public:
    using RecordingPainter::RecordingPainter;
    std::vector<TColor> colours;
    void text(const Backend::Rect &, std::u16string_view, const TFont &font,
        const Backend::TextLayout &) override
    {
        // The colour of a text comes inside its font, so a painter that changes colours has to
        // pass on a changed font.
        colours.push_back(font.color);
    }
};

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // The search goes on behind the text just inserted. Starting again at the same place would
    // never end if the replacement contained what is being searched for.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// In a high-contrast theme the window's own colours give way to the system's: a lamp that
// is on is in the highlight colour, one that is off in the background's, each ringed in the
// text colour; the texts are in the text colour; the system's colours stay.
void highContrast(Check &check)
{
    auto form = open();
    // One click gives both kinds of lamp in the same window: position 0 is on and position 1 is
    // off.
    clickBit(7);
    const auto colours = [](TColor fill, TColor outline) {
        return std::to_string(fill) + "/" + std::to_string(outline);
    };
    struct Lamp
    {
        const char *name;
        const TShape *lamp;
        TColor designed, themed;
    };
    for (const Lamp &row : { Lamp { "on", LampShapes[0], clRed, clHighlight },
             Lamp { "off", LampShapes[1], clSilver, clBtnFace } }) {
        const std::string plain = painted(*row.lamp);
        // The designed colours must be found first. If they were missing, the replacement below
        // would change nothing, and a lamp that ignored the theme would still pass.
        check.equal(std::string("a lamp that is ") + row.name + ", in its own colours",
            plain.find(colours(row.designed, clBlack)) != std::string::npos, true);
        // The expected text is the plain recording with only the disc's colours exchanged, so
        // place, size and the number of calls have to be the same in both themes.
        check.equal(std::string("a lamp that is ") + row.name + ", in high contrast",
            painted(*row.lamp, Theme::HighContrast),
            replaced(plain, colours(row.designed, clBlack), colours(row.themed, clBtnText)));
    }

    // Label4 is maroon, HexLabel0 in the window's text colour, which the theme gives.
    const std::pair<const TLabel *, TColor> texts[]
        = { { form->Label4, clBtnText }, { form->HexLabel0, clWindowText } };
    for (const auto &[label, expected] : texts) {
        TextColours painter({ label->width(), label->height() });
        Contrast::Painter contrast(painter);
        label->paint(contrast);
        // Comparing whole lists also requires that the label draws exactly one text.
        check.equal("the text of " + toUtf8(label->name()) + " in high contrast", painter.colours,
            std::vector<TColor> { expected });
    }

    struct Fill
    {
        TColor designed, themed;
    };
    // Green counts as a highlight, while white and black both give way to the background. The last
    // two are system colours already and must come through unchanged.
    for (const Fill &row :
        { Fill { clGreen, clHighlight }, Fill { clWhite, clBtnFace }, Fill { clBlack, clBtnFace },
            Fill { clBtnFace, clBtnFace }, Fill { clBtnShadow, clBtnShadow } }) {
        check.equal("a fill of " + std::to_string(row.designed) + " in high contrast",
            Contrast::fill(row.designed), row.themed);
    }
}

// The texts size themselves to their captions as the back end measures them.
void textSizes(Check &check)
{
    auto form = open();
    TLabel *readout = form->Label4;
    // The caption grows from "0" to "128", so the label must have been resized after it was
    // created for the checks below to hold.
    clickBit(7);
    // The expected size is measured through the label's own peer and not written as a number,
    // since the width of a text depends on the back end and its fonts.
    const Backend::Size text = readout->peer().textExtent(u"128");
    check.equal("a label is as wide as its text", readout->width(), text.width);
    check.equal("a label is as high as its text", readout->height(), text.height);
    check.equal("a label keeps its left edge", readout->left(), 248);
    const Backend::Size heading
        = form->StaticText2->peer().textExtent(form->StaticText2->caption());
    // The margin counts twice, once for each side of the text.
    check.equal("a static text has a margin of two pixels", form->StaticText2->width(),
        heading.width + 2 * TStaticText::Margin);
    check.equal("a centred static text keeps its left edge", form->StaticText3->left(), 328);

    // The form is given as the owner and is what frees the label, so there is no delete here.
    auto *label = new TLabel(form.get());
    label->setParent(form->Panel1);
    label->setAlignment(taRightJustify);
    label->setCaption(u"1");
    // The width is read after the first caption is set, which puts the right edge at exactly 100.
    // The longer caption must then make the label grow to the left; if the left edge stayed, the
    // right one would move past 100.
    label->setLeft(100 - label->width());
    label->setCaption(u"255");
    check.equal(
        "a right-justified label keeps its right edge", label->left() + label->width(), 100);
}

// The window's tree as a screen reader walks it: depth first, without decoration.
void collectNames(const TControl &control, std::vector<String> &names)
{
    // Returning here leaves out whatever lies below a decoration too, not just the control itself.
    if (control.isDecoration())
        return;
    names.push_back(control.accessibleName());
    // Only a TWinControl has children to walk through; for other controls the cast gives null and
    // the walk ends there. Parents are added before their children, and the expected list relies
    // on that order.
    if (const auto *container = dynamic_cast<const TWinControl *>(&control)) {
        for (const TControl *child : container->controls())
            collectNames(*child, names);
    }
}

void namesAtStart(Check &check)
{
    auto form = open();
    std::vector<String> names;
    collectNames(*form, names);
    String error;
    const std::optional<Json> expected = Json::parse(AccessibleNamesAtStart, &error);
    // The parser's message is compared with an empty text, so a faulty list is reported with its
    // reason.
    check.equal("the expected names are read", error, u"");
    // If the list could not be parsed, an empty one takes its place: the count then fails, and
    // nothing is read from an empty optional.
    const Json::Array &list = expected ? (*expected)[u"names"].toArray() : Json::Array();
    check.equal("as many objects as expected", names.size(), list.size());
    // The loop stops at the shorter of the two lists. Different lengths have been reported above,
    // and the names both have are still compared.
    for (std::size_t i = 0; i < names.size() && i < list.size(); ++i)
        check.equal("object " + std::to_string(i) + " at start", names[i], list[i].toString());
}

void accessibleNames(Check &check)
{
    auto form = open();
    clickBit(7);
    check.equal("a readout is named by its caption, hexadecimal digit by digit",
        form->HexLabel->accessibleName(), u"Hex: 8 0");
    check.equal("a colon is not said twice", form->Label4->accessibleName(),
        u"Aktuell geschaltener Gesamtwert: 128");
    check.equal("a lamp says its state", LampShapes[0]->accessibleName(), u"Lampe Bit 7: an");
    // A button's state is in its description and not in its name, whereas a lamp has its state in
    // the name.
    check.equal("a bit button's description", BitButtons[0]->accessibleDescription(), u"an");
    check.equal("a ring is decoration", RingShapes[0]->isDecoration(), true);
    check.equal("a lamp is not", LampShapes[0]->isDecoration(), false);
    check.equal(
        "the close button reads without its mark", form->BitBtn3->accessibleName(), u"Schließen");
}

// All that a screen reader is told of a control, in one line: role | name | description |
// text (- for none) | states | default action | shortcut | where it shows ("box" for the
// control's own).
std::string described(const TControl &control)
{
    // The role's number picks the word, so this list has to follow the order of the role
    // enumeration.
    static const char *const roles[] = { "window", "panel", "group", "text", "button", "image" };
    const Backend::AccessibleDescription d = control.describe();
    std::string states;
    const std::pair<bool, const char *> flags[]
        = { { d.showing, "showing" }, { d.focusable, "focusable" }, { d.pressed, "pressed" },
              { d.checkable, "checkable" }, { d.checked, "checked" } };
    for (const auto &[set, name] : flags) {
        if (set)
            states += (states.empty() ? "" : ",") + std::string(name);
    }
    const Backend::Rect &b = d.bounds;
    // Sizes that depend on the back end's fonts are written as "box", which lets one expected line
    // serve for each back end. Only a rectangle that differs from the control's own is written out
    // in numbers.
    const std::string where = b == Backend::Rect { 0, 0, control.width(), control.height() }
        ? "box"
        : std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) + "x"
            + std::to_string(b.height);
    // The dash tells a control without any text from one whose text is empty.
    return std::string(roles[int(d.role)]) + " | " + toUtf8(d.name) + " | " + toUtf8(d.description)
        + " | " + (d.text ? toUtf8(*d.text) : "-") + " | " + states + " | " + toUtf8(d.action)
        + " | " + toUtf8(d.shortcut) + " | " + where;
}

void descriptions(Check &check)
{
    struct Row
    {
        const char *name;
        std::function<void(TForm1 &)> act; // from the start
        // The control is found by a function because it does not exist until the row's window is
        // open. A pointer stored in the table would belong to no window or to an earlier one.
        std::function<const TControl *(TForm1 &)> control;
        const char *expected;
    };
    const auto nothing = [](TForm1 &) {};
    const Row rows[] = {
        { "the window", nothing, [](TForm1 &f) { return &f; },
            "window | Kalvoranz |  | - | showing,focusable |  |  | box" },
        { "a bit button, off", nothing, [](TForm1 &) { return BitButtons[0]; },
            "button | Bit 7 | aus | - | showing,focusable,checkable | Umschalten |  | box" },
        { "a bit button, on", [](TForm1 &) { clickBit(7); }, [](TForm1 &) { return BitButtons[0]; },
            "button | Bit 7 | an | - | showing,focusable,checkable,checked | Umschalten |  | "
            "box" },
        { "a bit button held down",
            [](TForm1 &) {
                // The press is not released, so the button is reported as pressed while its state
                // is still "aus": a bit switches on the release.
                BitButtons[1]->pointerPress({ 5, 5 });
            },
            [](TForm1 &) { return BitButtons[1]; },
            "button | Bit 6 | aus | - | showing,focusable,pressed,checkable | Umschalten |  | "
            "box" },
        { "RESET", nothing, [](TForm1 &f) { return f.BitBtn2; },
            "button | RESET |  | - | showing,focusable | Drücken |  | box" },
        { "the close button, its accelerator", nothing, [](TForm1 &f) { return f.BitBtn3; },
            "button | Schließen |  | - | showing,focusable | Drücken | Alt+C | box" },
        { "a lamp, its circle only", [](TForm1 &) { clickBit(0); },
            [](TForm1 &) { return LampShapes[7]; },
            "image | Lampe Bit 0: an |  | - | showing |  |  | 0,24 16x16" },
        { "a readout, spoken digit by digit", [](TForm1 &) { clickBit(7); },
            [](TForm1 &f) { return f.HexLabel; },
            "text | Hex: 8 0 |  | 8 0 | showing |  |  | box" },
        { "a text named otherwise has no text to read", nothing,
            [](TForm1 &) { return BaseLabels[0]; },
            "text | 2 hoch 7 |  | - | showing |  |  | box" },
        { "a place value hidden", nothing, [](TForm1 &) { return WeightLabels[0]; },
            "text | Stellenwert von Bit 7: 128 |  | - |  |  |  | box" },
        { "the group box, its title", nothing, [](TForm1 &f) { return f.GroupBox1; },
            "group | Gruppensteuerung |  | Gruppensteuerung | showing |  |  | box" },
    };
    for (const Row &row : rows) {
        auto form = open();
        // The action runs before the control is described, so the line shows the state it leads
        // to.
        row.act(*form);
        check.equal(row.name, described(*row.control(*form)), std::string(row.expected));
    }

    // Assistive technology's default action is the layer's one entry: a button clicked.
    auto form = open();
    // Position 2 is bit 5, so the total must be 32 afterwards. A press without its release would
    // leave the button down, which the check after it rules out.
    BitButtons[2]->doDefaultAction();
    check.equal("the default action switches the bit", readouts(*form)[2], String(u"32"));
    check.equal(
        "the default action leaves the button up", BitButtons[2]->describe().pressed, false);
    // The children are copied into one vector so that both searches below take their begin and end
    // from the same range.
    std::vector<const TControl *> children;
    for (const TControl *child : form->Panel1->accessibleChildren())
        children.push_back(child);
    check.equal("the rings are left out of the panel's children",
        std::find(children.begin(), children.end(), RingShapes[0]) == children.end(), true);
    check.equal("the lamps are not",
        std::find(children.begin(), children.end(), LampShapes[0]) != children.end(), true);
}

// What a screen reader is told after a switch: the bit's state and the byte, the hexadecimal
// digit by digit, as a voice would otherwise read "80" as a decimal number; and after RESET.
void announcements(Check &check)
{
    struct Row
    {
        const char *name;
        std::vector<int> bits; // switched in this order, from the start
        const char16_t *said;
        const char16_t *shown; // the hexadecimal readout
    };
    // The first word is the state of the bit switched last, not of the whole byte: after 3, 1 and
    // 1 again it is "aus", although bit 3 is on and the total is 8. After eight clicks only the
    // last message is left, with 255. The readout itself stays "80", without the blank that is
    // spoken.
    const Row rows[] = {
        { "bit 7 on", { 7 }, u"an, Gesamtwert 128, Hex 8 0", u"80" },
        { "bit 4 on", { 4 }, u"an, Gesamtwert 16, Hex 1 0", u"10" },
        { "all on", { 7, 6, 5, 4, 3, 2, 1, 0 }, u"an, Gesamtwert 255, Hex F F", u"FF" },
        { "bits 3 and 1 on, 1 off", { 3, 1, 1 }, u"aus, Gesamtwert 8, Hex 0 8", u"08" },
    };
    for (const Row &row : rows) {
        auto form = open();
        for (const int bit : row.bits)
            clickBit(bit);
        check.equal(std::string("announced, ") + row.name, form->announcement(), row.said);
        check.equal(
            std::string("shown as it is, ") + row.name, form->HexLabel->caption(), row.shown);
    }
    // RESET has a message of its own, which names no single bit and leaves out the hexadecimal
    // value.
    auto form = open();
    clickBit(7);
    click(form->BitBtn2);
    check.equal("announced, RESET", form->announcement(), u"Alle Bits aus, Gesamtwert 0");
}

} // namespace

int main(int, char *argv[])
{
    // The application object is created before the first window and lives until main returns, so
    // it outlasts every form opened by the tests.
    TApplication application(argv[0]);
    Check check("tst_trainer");
    // Each group opens windows of its own through open(), which clears the shared globals, so the
    // groups do not depend on this order. They report to the same Check, whose result becomes the
    // exit status.
    startState(check);
    toggling(check);
    reset(check);
    keys(check);
    closing(check);
    tabOrder(check);
    buttonLook(check);
    highContrast(check);
    textSizes(check);
    namesAtStart(check);
    accessibleNames(check);
    descriptions(check);
    announcements(check);
    return check.result();
}
