// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real window with long random sequences of user actions and checks, after
// every single one, that what it shows agrees with an independent model of the byte.
//
// KALVORANZ_STORM_EVENTS sets the number of events (default 100000) and
// KALVORANZ_STORM_SEED the seed (default: a new one each run, printed). A failure prints
// the seed and the shortest event list found that still reproduces it.
#include "WindowFixture.h"

#include "Colors.h"

#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTest>

#include <optional>

namespace {

enum class Action {
    ClickBit, // the bit button of position `value`
    DoubleClickBit,
    ClickReset,
    Escape, // with `modifiers`
    HoldEnter, // `value` auto-repeats after the first key-down
    Space,
    Tab,
    BackTab,
    Arrow, // `value`: Qt::Key_Left ... Qt::Key_Down
    CtrlC,
    Resize, // to `size`
};

struct Event
{
    Action action;
    int value = 0;
    Qt::KeyboardModifiers modifiers;
    QSize size;

    QString toString() const
    {
        static const char *const names[] = { "click bit", "double-click bit", "click RESET", "Esc",
            "hold Enter", "Space", "Tab", "Shift+Tab", "arrow", "Ctrl+C", "resize" };
        QString text = QString::fromLatin1(names[int(action)]);
        switch (action) {
        case Action::ClickBit:
        case Action::DoubleClickBit:
            return text + QStringLiteral(" at position %1").arg(value);
        case Action::Escape:
            return text + QStringLiteral(" modifiers 0x%1").arg(int(modifiers), 0, 16);
        case Action::HoldEnter:
            return text + QStringLiteral(" with %1 repeats").arg(value);
        case Action::Arrow:
            return text + QStringLiteral(" key 0x%1").arg(value, 0, 16);
        case Action::Resize:
            return text + QStringLiteral(" to %1 x %2").arg(size.width()).arg(size.height());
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
    QString lastBit = QStringLiteral("0");
    QString lastValue = QStringLiteral("0");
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
        lastBit = QString::number(7 - p);
        lastValue = on[p] ? QString::number(1 << (7 - p)) : QStringLiteral("0");
    }
    void reset()
    {
        on = {};
        zeroByReset = true;
        lastBit = lastValue = QStringLiteral("0");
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
        case Action::ClickReset:
            reset();
            focus = 0;
            break;
        case Action::Escape:
            if (event.modifiers == Qt::NoModifier)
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
            moveFocus(event.value == Qt::Key_Left || event.value == Qt::Key_Up ? -1 : 1);
            break;
        case Action::CtrlC:
        case Action::Resize:
            break;
        }
    }
};

Event randomEvent(QRandomGenerator &random, const Model &model)
{
    const int roll = random.bounded(100);
    Event event { Action::ClickBit, 0, {}, {} };
    if (roll < 30) {
        event.value = random.bounded(BitCount);
    } else if (roll < 36) {
        event.action = Action::DoubleClickBit;
        event.value = random.bounded(BitCount);
    } else if (roll < 40) {
        event.action = Action::ClickReset;
    } else if (roll < 46) {
        event.action = Action::Escape;
        static const Qt::KeyboardModifiers choices[]
            = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier };
        event.modifiers = choices[random.bounded(4)];
    } else if (roll < 74 && model.focus != 1) {
        // Enter or Space on the focused button; on the close button they would end the run.
        event.action = roll < 62 ? Action::HoldEnter : Action::Space;
        event.value = random.bounded(4);
    } else if (roll < 84) {
        event.action = roll < 79 ? Action::Tab : Action::BackTab;
    } else if (roll < 95) {
        event.action = Action::Arrow;
        event.value = Qt::Key_Left + random.bounded(4);
    } else if (roll < 99) {
        event.action = Action::CtrlC;
    } else {
        event.action = Action::Resize;
        event.size = QSize(1 + random.bounded(4000), 1 + random.bounded(3000));
    }
    return event;
}

// Generates the events of a run; the model steers clear of closing the window.
QList<Event> generate(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    Model model;
    QList<Event> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        events << randomEvent(random, model);
        model.apply(events.last());
    }
    return events;
}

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
        QTest::keyClick(focused, Qt::Key_Escape, event.modifiers);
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
        QTest::keyClick(focused, Qt::Key(event.value));
        break;
    case Action::CtrlC:
        QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
        break;
    case Action::Resize:
        qt(&form)->resize(event.size);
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

// Everything the window shows that the model predicts; the first disagreement, if any.
std::optional<QString> disagreement(
    const TForm1 &form, const Model &model, const Positions &positions)
{
    const auto differ = [](const char *what, const QString &seen, const QString &expected) {
        return QStringLiteral("%1 shows \"%2\", expected \"%3\"")
            .arg(QLatin1String(what), seen, expected);
    };
    int lit = 0;
    for (int p = 0; p < BitCount; ++p) {
        const bool red = toQColor(LampShapes[p]->brushColor()) == toQColor(clRed);
        if (!red && toQColor(LampShapes[p]->brushColor()) != toQColor(clSilver))
            return QStringLiteral("lamp %1 is neither red nor silver").arg(p);
        if (red != model.on[p])
            return QStringLiteral("lamp %1 is %2").arg(p).arg(red ? "red" : "silver");
        if (qt(WeightLabels[p])->isHidden() == red)
            return QStringLiteral("place value %1 is %2 beside a %3 lamp")
                .arg(p)
                .arg(red ? "hidden" : "shown", red ? "red" : "silver");
        lit += red ? 1 << (7 - p) : 0;
    }
    const int total = model.total();
    if (Total != lit || Total != total)
        return QStringLiteral("Total is %1; the lamps say %2, the model %3")
            .arg(Total)
            .arg(lit)
            .arg(total);
    const QString hex = model.zeroByReset && total == 0
        ? QStringLiteral("0")
        : QStringLiteral("%1").arg(total, 2, 16, QLatin1Char('0')).toUpper();
    const QList<std::tuple<const char *, QString, QString>> readouts {
        { "lblOutput", toQString(form.lblOutput->caption()), model.lastBit },
        { "Label3", toQString(form.Label3->caption()), model.lastValue },
        { "Label4", toQString(form.Label4->caption()), QString::number(total) },
        { "HexLabel", toQString(form.HexLabel->caption()), hex },
        { "HexLabel0", toQString(form.HexLabel0->caption()), QString::number(total % 16) },
        { "HexLabel1", toQString(form.HexLabel1->caption()), QString::number(total / 16) },
    };
    for (const auto &[what, seen, expected] : readouts)
        if (seen != expected)
            return differ(what, seen, expected);
    QList<QWidget *> stops { qt(form.BitBtn2), qt(form.BitBtn3) };
    for (const TButton *button : BitButtons)
        stops << qt(button);
    if (QApplication::focusWidget() != stops[model.focus])
        return QStringLiteral("the focus is not on tab stop %1").arg(model.focus);
    for (const auto &[widget, position] : positions)
        if (widget->pos() != position)
            return QStringLiteral("%1 moved").arg(widget->objectName());
    if (!qt(&form)->isVisible())
        return QStringLiteral("the window closed");
    return std::nullopt;
}

} // namespace

class TestStorm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomEvents();

private:
    // Runs the events on a fresh window; the index of the first failing one and why.
    std::optional<QPair<qsizetype, QString>> run(const QList<Event> &events);
    QList<Event> shrink(QList<Event> events, const QString &problem);

    WindowFixture fixture;
};

std::optional<QPair<qsizetype, QString>> TestStorm::run(const QList<Event> &events)
{
    std::unique_ptr<TForm1> form = fixture.open();
    const Positions positions = positionsOf(*form);
    Model model;
    if (const auto problem = disagreement(*form, model, positions))
        return qMakePair(qsizetype(-1), *problem);
    for (qsizetype i = 0; i < events.size(); ++i) {
        drive(*form, events[i]);
        model.apply(events[i]);
        // Let the window repaint now and then, as it would between a person's actions.
        if (i % 64 == 0)
            QApplication::processEvents();
        if (const auto problem = disagreement(*form, model, positions))
            return qMakePair(i, *problem);
    }
    return std::nullopt;
}

// Removes ever smaller chunks of events as long as the run still fails the same way.
QList<Event> TestStorm::shrink(QList<Event> events, const QString &problem)
{
    // Passes until none removes anything, since a removal can make earlier events spare.
    for (bool removed = true; removed;) {
        removed = false;
        for (qsizetype chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
            for (qsizetype start = 0; start + chunk <= events.size();) {
                QList<Event> candidate = events;
                candidate.remove(start, chunk);
                const auto failure = run(candidate);
                if (failure && failure->second == problem) {
                    events = candidate.first(failure->first + 1);
                    removed = true;
                } else {
                    start += chunk;
                }
            }
        }
    }
    return events;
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

    const QList<Event> events = generate(seed, count);
    const auto failure = run(events);
    if (!failure)
        return;
    const QList<Event> shortest = shrink(events.first(failure->first + 1), failure->second);
    QStringList steps;
    for (const Event &event : shortest)
        steps << QStringLiteral("  ") + event.toString();
    QFAIL(qPrintable(
        QStringLiteral("seed %1: after event %2, %3.\nShortest reproduction (%4 events):\n%5")
            .arg(seed)
            .arg(failure->first)
            .arg(failure->second)
            .arg(shortest.size())
            .arg(steps.join(u'\n'))));
}

APPLICATION_TEST_MAIN(TestStorm)
#include "tst_storm.moc"
