// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the trainer through the control layer with long random sequences of user actions,
// on whichever back end this test was built for, and checks after every single one that
// what it shows agrees with an independent model of the byte.
//
// KALVORANZ_STORM_EVENTS sets the number of events (default 100000) and
// KALVORANZ_STORM_SEED the seed (default: a new one each run, printed). A failure prints
// the seed and the shortest event list found that still reproduces it.
#include "Storm.h"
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
using storm::Action;
using storm::Event;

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
    case Action::Resize: // not generated here
        break;
    }
}

// Runs the events on a fresh window; the first failure, if any.
std::optional<storm::Failure> run(const std::vector<Event> &events)
{
    Total = 0;
    LastWeight = 0.0;
    Weights = {};
    auto form = std::make_unique<TForm1>();
    form->show();
    bool closed = false;
    form->BitBtn3->OnClick = [&closed](TObject *) { closed = true; };
    const auto problem = [&](const storm::Model &model) {
        return closed ? std::optional<std::string>("the window closed")
                      : storm::disagreement(*form, model);
    };
    storm::Model model;
    if (auto found = problem(model))
        return storm::Failure { std::size_t(-1), *found };
    for (std::size_t i = 0; i < events.size(); ++i) {
        drive(*form, events[i]);
        model.apply(events[i]);
        if (auto found = problem(model))
            return storm::Failure { i, *found };
    }
    return std::nullopt;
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

    // The control layer's own way for a platform to take a press away; no resizing.
    const auto events = storm::generate(seed, count, { true, false });
    if (const auto report = storm::failureReport(seed, events, run)) {
        std::printf("FAIL: tst_storm: %s\n", report->c_str());
        std::fflush(stdout);
        return 1;
    }
    std::printf("tst_storm: the window agreed with the model after every event\n");
    return 0;
}
