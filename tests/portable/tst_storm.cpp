// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the trainer through the control layer with long random sequences of user actions,
// on whichever back end this test was built for, and checks after every single one that
// what it shows agrees with an independent model of the byte.
//
// KALVORANZ_STORM_EVENTS sets the number of events (default 100000) and
// KALVORANZ_STORM_SEED the seed (default: a new one each run, printed). A failure prints
// the seed and the shortest event list found that still reproduces it.
#include "TApplication.h"
#include "Unit1.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Backend::Key;

enum class Action {
    ClickBit, // the bit button of position `value`
    DoubleClickBit,
    TakenPress, // a press on the bit button of position `value` that the platform takes away
    ClickReset,
    Escape, // with modifier `value`: 0 none, 1 Shift, 2 Ctrl, 3 Alt
    HoldEnter, // `value` auto-repeats after the first key-down
    Space, // held for `value` auto-repeats
    Tab,
    BackTab,
    Arrow, // `value`: 0 Left, 1 Up, 2 Right, 3 Down
    CtrlC,
};

struct Event
{
    Action action;
    int value = 0;

    std::string toString() const
    {
        static const char *const names[] = { "click bit", "double-click bit",
            "press taken away from bit", "click RESET", "Esc",
            "hold Enter", "Space", "Tab", "Shift+Tab", "arrow", "Ctrl+C" };
        std::string text = names[int(action)];
        switch (action) {
        case Action::ClickBit:
        case Action::DoubleClickBit:
        case Action::TakenPress:
            return text + " at position " + std::to_string(value);
        case Action::Escape:
            return text + " with modifier " + std::to_string(value);
        case Action::HoldEnter:
        case Action::Space:
            return text + " with " + std::to_string(value) + " repeats";
        case Action::Arrow:
            return text + " " + std::to_string(value);
        default:
            return text;
        }
    }
};

// What a person expects to see, kept without looking at the window.
struct Model
{
    std::array<bool, BitCount> on {};
    bool zeroByReset = true; // the hexadecimal readout then has one digit, not two
    int lastBit = 0;
    int lastValue = 0;
    int focus = 0; // index into the tab order: RESET, close, bits 7 ... 0

    int total() const
    {
        int sum = 0;
        for (int p = 0; p < BitCount; ++p)
            sum += on[p] ? 1 << (7 - p) : 0;
        return sum;
    }
    void toggle(int p)
    {
        on[p] = !on[p];
        zeroByReset = false;
        lastBit = 7 - p;
        lastValue = on[p] ? 1 << (7 - p) : 0;
    }
    void reset()
    {
        on = {};
        zeroByReset = true;
        lastBit = lastValue = 0;
    }
    // Clicking the focused button: never the close button, which the generator avoids.
    void clickFocused()
    {
        if (focus == 0)
            reset();
        else if (focus >= 2)
            toggle(focus - 2);
    }
    void moveFocus(int step) { focus = (focus + step + 10) % 10; }

    // What an event does, as a person expects it.
    void apply(const Event &event)
    {
        switch (event.action) {
        case Action::ClickBit:
            toggle(event.value);
            focus = 2 + event.value;
            break;
        case Action::DoubleClickBit:
            toggle(event.value);
            toggle(event.value);
            focus = 2 + event.value;
            break;
        case Action::TakenPress: // the press gives the focus, and switches nothing
            focus = 2 + event.value;
            break;
        case Action::ClickReset:
            reset();
            focus = 0;
            break;
        case Action::Escape:
            if (event.value == 0)
                reset();
            break;
        case Action::HoldEnter: // key-down and every repeat
            for (int i = 0; i <= event.value; ++i)
                clickFocused();
            break;
        case Action::Space: // once, on release
            clickFocused();
            break;
        case Action::Tab:
            moveFocus(1);
            break;
        case Action::BackTab:
            moveFocus(-1);
            break;
        case Action::Arrow:
            moveFocus(event.value < 2 ? -1 : 1);
            break;
        case Action::CtrlC:
            break;
        }
    }
};

Event randomEvent(std::mt19937 &random, const Model &model)
{
    const auto below = [&random](int bound) {
        return int(std::uniform_int_distribution<int>(0, bound - 1)(random));
    };
    const int roll = below(100);
    if (roll < 27)
        return { Action::ClickBit, below(BitCount) };
    if (roll < 30)
        return { Action::TakenPress, below(BitCount) };
    if (roll < 36)
        return { Action::DoubleClickBit, below(BitCount) };
    if (roll < 40)
        return { Action::ClickReset };
    if (roll < 46)
        return { Action::Escape, below(4) };
    // Enter or Space on the focused button; on the close button they would end the run.
    if (roll < 74 && model.focus != 1)
        return { roll < 62 ? Action::HoldEnter : Action::Space, below(4) };
    if (roll < 84)
        return { roll < 79 ? Action::Tab : Action::BackTab };
    if (roll < 95)
        return { Action::Arrow, below(4) };
    return { Action::CtrlC };
}

// Generates the events of a run; the model steers clear of closing the window.
std::vector<Event> generate(unsigned seed, int count)
{
    std::mt19937 random(seed);
    Model model;
    std::vector<Event> events;
    events.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        events.push_back(randomEvent(random, model));
        model.apply(events.back());
    }
    return events;
}

Backend::Point middle(const TControl *control)
{
    return { control->width() / 2, control->height() / 2 };
}

void click(TControl *control)
{
    control->pointerPress(middle(control));
    control->pointerRelease(middle(control));
}

// Where the platform sends keys: the control with the focus, or the window.
TControl *keyTarget(TForm1 &form)
{
    return form.focused() ? form.focused() : &form;
}

// Presses a key, lets it repeat, and releases it.
void holdKey(TForm1 &form, Key key, int repeats)
{
    TControl *target = keyTarget(form);
    target->keyPress({ key, 0, {}, false });
    for (int i = 0; i < repeats; ++i)
        target->keyPress({ key, 0, {}, true });
    target->keyRelease({ key, 0, {}, false });
}

void press(TForm1 &form, Key key, Backend::Modifiers modifiers = {}, char16_t character = 0)
{
    TControl *target = keyTarget(form);
    target->keyPress({ key, character, modifiers, false });
    target->keyRelease({ key, character, modifiers, false });
}

// Gives an event to the window, as a person's pointer and keyboard would.
void drive(TForm1 &form, const Event &event)
{
    static const Backend::Modifiers modifiers[] = { {}, { true, false, false, false },
        { false, true, false, false }, { false, false, true, false } };
    static const Key arrows[] = { Key::Left, Key::Up, Key::Right, Key::Down };
    switch (event.action) {
    case Action::ClickBit:
        click(BitButtons[std::size_t(event.value)]);
        break;
    case Action::DoubleClickBit:
        click(BitButtons[std::size_t(event.value)]);
        click(BitButtons[std::size_t(event.value)]);
        break;
    case Action::TakenPress: {
        TControl *bit = BitButtons[std::size_t(event.value)];
        bit->pointerPress(middle(bit));
        bit->pointerCancel();
        break;
    }
    case Action::ClickReset:
        click(form.BitBtn2);
        break;
    case Action::Escape:
        press(form, Key::Escape, modifiers[event.value]);
        break;
    case Action::HoldEnter:
        holdKey(form, Key::Enter, event.value);
        break;
    case Action::Space:
        holdKey(form, Key::Space, event.value);
        break;
    case Action::Tab:
        press(form, Key::Tab);
        break;
    case Action::BackTab:
        press(form, Key::Tab, modifiers[1]);
        break;
    case Action::Arrow:
        press(form, arrows[event.value]);
        break;
    case Action::CtrlC:
        press(form, Key::Other, modifiers[2], u'c');
        break;
    }
}

std::string shown(const String &text)
{
    return '"' + toUtf8(text) + '"';
}

std::string hex(int value, bool oneDigitForZero)
{
    if (oneDigitForZero && value == 0)
        return "0";
    static const char digits[] = "0123456789ABCDEF";
    return std::string { digits[value / 16], digits[value % 16] };
}

// Everything the window shows that the model predicts; the first disagreement, if any.
std::optional<std::string> disagreement(const TForm1 &form, const Model &model, bool closed)
{
    int lit = 0;
    for (int p = 0; p < BitCount; ++p) {
        const TColor lamp = LampShapes[std::size_t(p)]->brushColor();
        const bool red = lamp == clRed;
        if (!red && lamp != clSilver)
            return "lamp " + std::to_string(p) + " is neither red nor silver";
        if (red != model.on[std::size_t(p)])
            return "lamp " + std::to_string(p) + " is " + (red ? "red" : "silver");
        if (WeightLabels[std::size_t(p)]->visible() != red)
            return "place value " + std::to_string(p) + " is " + (red ? "hidden" : "shown")
                + " beside a " + (red ? "red" : "silver") + " lamp";
        lit += red ? 1 << (7 - p) : 0;
    }
    const int total = model.total();
    if (Total != lit || Total != total)
        return "Total is " + std::to_string(Total) + "; the lamps say " + std::to_string(lit)
            + ", the model " + std::to_string(total);
    const std::pair<const char *, std::pair<String, std::string>> readouts[] = {
        { "lblOutput", { form.lblOutput->caption(), std::to_string(model.lastBit) } },
        { "Label3", { form.Label3->caption(), std::to_string(model.lastValue) } },
        { "Label4", { form.Label4->caption(), std::to_string(total) } },
        { "HexLabel", { form.HexLabel->caption(), hex(total, model.zeroByReset) } },
        { "HexLabel0", { form.HexLabel0->caption(), std::to_string(total % 16) } },
        { "HexLabel1", { form.HexLabel1->caption(), std::to_string(total / 16) } },
    };
    for (const auto &[what, texts] : readouts) {
        if (toUtf8(texts.first) != texts.second)
            return std::string(what) + " shows " + shown(texts.first) + ", expected \""
                + texts.second + '"';
    }
    const std::vector<TControl *> stops = form.tabStops();
    if (stops.size() != 10 || form.focused() != stops[std::size_t(model.focus)])
        return "the focus is not on tab stop " + std::to_string(model.focus);
    if (closed)
        return "the window closed";
    return std::nullopt;
}

struct Failure
{
    std::size_t event; // the index of the first failing event
    std::string problem;
};

// Runs the events on a fresh window.
std::optional<Failure> run(const std::vector<Event> &events)
{
    Total = 0;
    LastWeight = 0.0;
    Weights = {};
    auto form = std::make_unique<TForm1>();
    form->show();
    bool closed = false;
    form->BitBtn3->OnClick = [&closed](TObject *) { closed = true; };
    Model model;
    if (auto problem = disagreement(*form, model, closed))
        return Failure { std::size_t(-1), *problem };
    for (std::size_t i = 0; i < events.size(); ++i) {
        drive(*form, events[i]);
        model.apply(events[i]);
        if (auto problem = disagreement(*form, model, closed))
            return Failure { i, *problem };
    }
    return std::nullopt;
}

// Removes ever smaller chunks of events as long as the run still fails the same way.
std::vector<Event> shrink(std::vector<Event> events, const std::string &problem)
{
    // Passes until none removes anything, since a removal can make earlier events spare.
    for (bool removed = true; removed;) {
        removed = false;
        for (std::size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
            for (std::size_t start = 0; start + chunk <= events.size();) {
                std::vector<Event> candidate = events;
                candidate.erase(
                    candidate.begin() + long(start), candidate.begin() + long(start + chunk));
                const auto failure = run(candidate);
                if (failure && failure->problem == problem) {
                    candidate.resize(failure->event + 1);
                    events = candidate;
                    removed = true;
                } else {
                    start += chunk;
                }
            }
        }
    }
    return events;
}

} // namespace

int main(int, char *argv[])
{
    TApplication application(argv[0]);
    const char *eventsSet = std::getenv("KALVORANZ_STORM_EVENTS");
    const char *seedSet = std::getenv("KALVORANZ_STORM_SEED");
    const int count = eventsSet ? std::atoi(eventsSet) : 100000;
    const unsigned seed
        = seedSet ? unsigned(std::strtoul(seedSet, nullptr, 10)) : std::random_device()();
    std::printf("tst_storm: seed %u, %d events (KALVORANZ_STORM_SEED, KALVORANZ_STORM_EVENTS)\n",
        seed, count);

    const std::vector<Event> events = generate(seed, count);
    const auto failure = run(events);
    if (!failure) {
        std::printf("tst_storm: the window agreed with the model after every event\n");
        return 0;
    }
    std::vector<Event> shortest(events.begin(), events.begin() + long(failure->event + 1));
    shortest = shrink(shortest, failure->problem);
    std::printf(
        "FAIL: tst_storm: seed %u: after event %zu, %s.\nShortest reproduction (%zu events):\n",
        seed, failure->event, failure->problem.c_str(), shortest.size());
    for (const Event &event : shortest)
        std::printf("  %s\n", event.toString().c_str());
    std::fflush(stdout);
    return 1;
}
