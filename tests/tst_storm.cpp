// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real window with long random sequences of user actions and checks, after
// every single one, that what it shows agrees with an independent model of the byte.
//
// KALVORANZ_STORM_EVENTS sets the number of events (default 100000) and
// KALVORANZ_STORM_SEED the seed (default: a new one each run, printed). A failure prints
// the seed and the shortest event list found that still reproduces it.
#include "Storm.h"
#include "WindowFixture.h"

#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

using storm::Action;
using storm::Event;

void sendKey(QWidget *target, int key, bool press, bool repeat = false)
{
    QKeyEvent event(
        press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(target, &event);
}

// Presses a key, lets it repeat, and releases it.
void holdKey(QWidget *target, int key, int repeats)
{
    sendKey(target, key, true);
    for (int i = 0; i < repeats; ++i)
        sendKey(target, key, true, true);
    sendKey(target, key, false);
}

// Gives an event to the window, as a person's pointer and keyboard would.
void drive(TForm1 &form, const Event &event)
{
    static const Qt::KeyboardModifiers modifiers[]
        = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier };
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : qt(&form);
    switch (event.action) {
    case Action::ClickBit:
        QTest::mouseClick(qt(BitButtons[event.value]), Qt::LeftButton);
        break;
    case Action::DoubleClickBit:
        WindowFixture::doubleClick(qt(BitButtons[event.value]));
        break;
    case Action::ClickReset:
        QTest::mouseClick(qt(form.BitBtn2), Qt::LeftButton);
        break;
    case Action::Escape:
        QTest::keyClick(focused, Qt::Key_Escape, modifiers[event.value]);
        break;
    case Action::HoldEnter:
        holdKey(focused, Qt::Key_Return, event.value);
        break;
    case Action::Space:
        holdKey(focused, Qt::Key_Space, event.value);
        break;
    case Action::Tab:
        QTest::keyClick(focused, Qt::Key_Tab);
        break;
    case Action::BackTab:
        QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Action::Arrow:
        QTest::keyClick(focused, Qt::Key(Qt::Key_Left + event.value));
        break;
    case Action::CtrlC:
        QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
        break;
    case Action::TakenPress: // not generated: Qt takes no press away from a widget
        break;
    case Action::Resize:
        qt(&form)->resize(event.value, event.height);
        QApplication::processEvents();
        break;
    }
}

using Positions = QList<QPair<QWidget *, QPoint>>;

Positions positionsOf(const TForm1 &form)
{
    Positions positions;
    for (QWidget *widget : qt(&form)->client()->findChildren<QWidget *>())
        positions.append({ widget, widget->pos() });
    return positions;
}

// Everything the window shows that the model predicts, in the control layer and in the
// widgets; the first disagreement, if any.
std::optional<std::string> disagreement(
    const TForm1 &form, const storm::Model &model, const Positions &positions)
{
    if (auto found = storm::disagreement(form, model))
        return found;
    for (int p = 0; p < BitCount; ++p) {
        if (qt(WeightLabels[std::size_t(p)])->isHidden() == model.on[std::size_t(p)])
            return "the widget of place value " + std::to_string(p) + " is "
                + (model.on[std::size_t(p)] ? "hidden" : "shown");
    }
    QList<QWidget *> stops { qt(form.BitBtn2), qt(form.BitBtn3) };
    for (const TButton *button : BitButtons)
        stops << qt(button);
    if (QApplication::focusWidget() != stops[model.focus])
        return "the focus widget is not tab stop " + std::to_string(model.focus);
    for (const auto &[widget, position] : positions)
        if (widget->pos() != position)
            return widget->objectName().toStdString() + " moved";
    if (!qt(&form)->isVisible())
        return "the window closed";
    return std::nullopt;
}

} // namespace

class TestStorm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomEvents();

private:
    // Runs the events on a fresh window; the first failure, if any.
    std::optional<storm::Failure> run(const std::vector<Event> &events);

    WindowFixture fixture;
};

std::optional<storm::Failure> TestStorm::run(const std::vector<Event> &events)
{
    std::unique_ptr<TForm1> form = fixture.open();
    const Positions positions = positionsOf(*form);
    storm::Model model;
    if (auto problem = disagreement(*form, model, positions))
        return storm::Failure { std::size_t(-1), *problem };
    for (std::size_t i = 0; i < events.size(); ++i) {
        drive(*form, events[i]);
        model.apply(events[i]);
        // Let the window repaint now and then, as it would between a person's actions.
        if (i % 64 == 0)
            QApplication::processEvents();
        if (auto problem = disagreement(*form, model, positions))
            return storm::Failure { i, *problem };
    }
    return std::nullopt;
}

void TestStorm::randomEvents()
{
    const int count = qEnvironmentVariableIsSet("KALVORANZ_STORM_EVENTS")
        ? qEnvironmentVariableIntValue("KALVORANZ_STORM_EVENTS")
        : 100000;
    const quint32 seed = qEnvironmentVariableIsSet("KALVORANZ_STORM_SEED")
        ? quint32(qEnvironmentVariable("KALVORANZ_STORM_SEED").toUInt())
        : QRandomGenerator::global()->generate();
    qInfo("seed %u, %d events (KALVORANZ_STORM_SEED, KALVORANZ_STORM_EVENTS)", seed, count);

    // Qt takes no press away from a widget; the window is resized now and then.
    const auto events = storm::generate(seed, count, { false, true });
    const auto report = storm::failureReport(
        seed, events, [this](const std::vector<Event> &tried) { return run(tried); });
    if (report)
        QFAIL(report->c_str());
}

APPLICATION_TEST_MAIN(TestStorm)
#include "tst_storm.moc"
