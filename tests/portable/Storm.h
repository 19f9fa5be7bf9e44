// SPDX-License-Identifier: GPL-3.0-or-later
// The random user of the storm tests and what a person expects of it: the actions it takes,
// a model of the byte kept without looking at the window, the runs it generates, what the
// window is to show after each action, and a failing run shrunk to its shortest
// reproduction. Each storm test gives the actions to its window its own way and reads
// back what its platform shows beside.
#pragma once

#include "Unit1.h"

#include <array>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace storm {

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
    Resize, // the window to `value` × `height` pixels
};

struct Event
{
    Action action;
    int value = 0;
    int height = 0;

    std::string toString() const
    {
        static const char *const names[]
            = { "click bit", "double-click bit", "press taken away from bit", "click RESET", "Esc",
                  "hold Enter", "Space", "Tab", "Shift+Tab", "arrow", "Ctrl+C", "resize" };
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
        case Action::Resize:
            return text + " to " + std::to_string(value) + " x " + std::to_string(height);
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
            sum += on[std::size_t(p)] ? 1 << (7 - p) : 0;
        return sum;
    }
    void toggle(int p)
    {
        on[std::size_t(p)] = !on[std::size_t(p)];
        zeroByReset = false;
        lastBit = 7 - p;
        lastValue = on[std::size_t(p)] ? 1 << (7 - p) : 0;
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
        case Action::Resize: // moves nothing in the window
            break;
        }
    }
};

// What a storm test's platform does to the window besides a person's keys and clicks.
struct Platform
{
    bool takesPresses; // takes a press away from a button
    bool resizes; // resizes the window
};

inline Event randomEvent(std::mt19937 &random, const Model &model, Platform platform)
{
    const auto below = [&random](int bound) {
        return int(std::uniform_int_distribution<int>(0, bound - 1)(random));
    };
    const int roll = below(100);
    if (roll < 27 || (roll < 30 && !platform.takesPresses))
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
    if (roll < 99 || !platform.resizes)
        return { Action::CtrlC };
    return { Action::Resize, 1 + below(4000), 1 + below(3000) };
}

// Generates the events of a run; the model steers clear of closing the window.
inline std::vector<Event> generate(unsigned seed, int count, Platform platform)
{
    std::mt19937 random(seed);
    Model model;
    std::vector<Event> events;
    events.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        events.push_back(randomEvent(random, model, platform));
        model.apply(events.back());
    }
    return events;
}

inline std::string hex(int value, bool oneDigitForZero)
{
    if (oneDigitForZero && value == 0)
        return "0";
    static const char digits[] = "0123456789ABCDEF";
    return std::string { digits[value / 16], digits[value % 16] };
}

// Everything the control layer shows that the model predicts (the lamps, the place values,
// the readouts, the focus); the first disagreement, if any.
inline std::optional<std::string> disagreement(const TForm1 &form, const Model &model)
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
            return std::string(what) + " shows \"" + toUtf8(texts.first) + "\", expected \""
                + texts.second + '"';
    }
    const std::vector<TControl *> stops = form.tabStops();
    if (stops.size() != 10 || form.focused() != stops[std::size_t(model.focus)])
        return "the focus is not on tab stop " + std::to_string(model.focus);
    return std::nullopt;
}

struct Failure
{
    std::size_t event; // the index of the first failing event; npos: the window at the start
    std::string problem;
};

// Removes ever smaller chunks of events as long as they still fail the same way; run(events)
// runs them on a fresh window and gives its first failure, if any.
template <typename Run>
std::vector<Event> shrink(std::vector<Event> events, const std::string &problem, Run run)
{
    // Passes until none removes anything, since a removal can make earlier events spare.
    for (bool removed = true; removed;) {
        removed = false;
        for (std::size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
            for (std::size_t start = 0; start + chunk <= events.size();) {
                std::vector<Event> candidate = events;
                candidate.erase(
                    candidate.begin() + long(start), candidate.begin() + long(start + chunk));
                const std::optional<Failure> failure = run(candidate);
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

// The first failure of the events (run as shrink() runs them) and its shortest
// reproduction, as a report; nothing where they pass.
template <typename Run>
std::optional<std::string> failureReport(unsigned seed, const std::vector<Event> &events, Run run)
{
    const std::optional<Failure> failure = run(events);
    if (!failure)
        return std::nullopt;
    const std::vector<Event> shortest
        = shrink(std::vector<Event>(events.begin(), events.begin() + long(failure->event + 1)),
            failure->problem, run);
    const std::string when = failure->event == std::size_t(-1)
        ? "at the start"
        : "after event " + std::to_string(failure->event);
    std::string report = "seed " + std::to_string(seed) + ": " + when + ", " + failure->problem
        + ".\nShortest reproduction (" + std::to_string(shortest.size()) + " events):";
    for (const Event &event : shortest)
        report += "\n  " + event.toString();
    return report;
}

} // namespace storm
