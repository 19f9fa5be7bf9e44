// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "Colors.h"

#include <QTest>

// Checks that RESET, by mouse or by Esc, brings the window and the global state behind it back to
// zero. Each test row gets a fresh window from init(), clicks some bits, resets, and then compares
// the readouts, lamps, place values and totals. Bits are clicked by number, while the control
// arrays are indexed by position from the left, so bit b is at position 7 - b.
class TestReset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        form = fixture.open();
        window = qt(form.get());
    }
    void cleanup() { form.reset(); }

    void resetClearsEverything_data();
    void resetClearsEverything();
    void nextClickSwitchesOn();
    void escape_data();
    void escape();

private:
    QStringList readouts() const
    {
        return { toQString(form->lblOutput->caption()), toQString(form->Label3->caption()),
            toQString(form->Label4->caption()), toQString(form->HexLabel->caption()),
            toQString(form->HexLabel0->caption()), toQString(form->HexLabel1->caption()) };
    }

    // Declared before form, so it is destroyed after it.
    WindowFixture fixture;
    std::unique_ptr<TForm1> form;
    QtForm *window = nullptr;
};

void TestReset::resetClearsEverything_data()
{
    QTest::addColumn<QList<int>>("clicks"); // bit numbers clicked before RESET

    QTest::newRow("from start") << QList<int> {};
    QTest::newRow("after bit 7") << QList<int> { 7 };
    QTest::newRow("all bits on") << QList<int> { 7, 6, 5, 4, 3, 2, 1, 0 };
    QTest::newRow("value 10") << QList<int> { 3, 1 };
    // Bit 6 goes on and off again: the total is already 0, but the readouts still differ from the
    // start, so RESET has work to do.
    QTest::newRow("bit switched off last") << QList<int> { 6, 6 };
}

void TestReset::resetClearsEverything()
{
    QFETCH(QList<int>, clicks);
    // Painted before the first click, as the reference for the comparison at the end.
    const QImage start = WindowFixture::paintedClient(*form);
    for (int bit : clicks)
        WindowFixture::clickBit(bit);

    QTest::mouseClick(qt(form->BitBtn2), Qt::LeftButton);

    // "0" in every readout, the hexadecimal one with a single digit.
    QCOMPARE(readouts(), QStringList(6, QStringLiteral("0")));
    QCOMPARE(Total, qint64(0));
    // RESET leaves 0 here, although a freshly opened window has 1 (see placeValues() in
    // tst_window.cpp).
    QCOMPARE(LastWeight, 0.0);
    for (int p = 0; p < BitCount; ++p) {
        QCOMPARE(toQColor(LampShapes[p]->brushColor()), toQColor(clSilver));
        QVERIFY(qt(WeightLabels[p])->isHidden());
        QCOMPARE(Weights[p], double(1 << (7 - p)));
        QCOMPARE(toQString(WeightLabels[p]->caption()), QString::number(1 << (7 - p)));
    }
    QVERIFY(window->isVisible());
    // What the window shows is the start state again, bar the focus, which the click moved
    // to RESET, where it is at start too.
    QCOMPARE(QApplication::focusWidget(), qt(form->BitBtn2));
    QCOMPARE(WindowFixture::paintedClient(*form), start);
}

void TestReset::nextClickSwitchesOn()
{
    WindowFixture::clickBit(5);
    WindowFixture::clickBit(5);
    QCOMPARE(toQString(form->HexLabel->caption()), QStringLiteral("00")); // zero by clicks
    QTest::mouseClick(qt(form->BitBtn2), Qt::LeftButton);
    QCOMPARE(toQString(form->HexLabel->caption()), QStringLiteral("0")); // zero by RESET

    // RESET must also clear the on/off state of the bits, or a click after it would switch off and
    // show 0. Bit 5, for example, must show 32 and light lamp 2.
    for (int bit = 0; bit < BitCount; ++bit) {
        WindowFixture::clickBit(bit);
        QCOMPARE(toQString(form->Label3->caption()), QString::number(1 << bit));
        QCOMPARE(Total, qint64(1) << bit);
        QCOMPARE(toQColor(LampShapes[7 - bit]->brushColor()), toQColor(clRed));
        QTest::mouseClick(qt(form->BitBtn2), Qt::LeftButton);
    }
}

void TestReset::escape_data()
{
    QTest::addColumn<int>("focus"); // -2: close button, -1: RESET, else the bit position
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("resets");

    const Qt::KeyboardModifiers none;
    QTest::newRow("Esc on RESET") << -1 << none << true;
    QTest::newRow("Esc on the close button") << -2 << none << true;
    QTest::newRow("Esc on bit 7") << 0 << none << true;
    QTest::newRow("Esc on bit 0") << 7 << none << true;
    QTest::newRow("Shift+Esc") << 3 << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Esc") << 3 << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Esc") << -1 << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void TestReset::escape()
{
    QFETCH(int, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, resets);

    // Bits 7 and 2 give 128 + 4 = 132, hexadecimal 84, the values expected below where Esc must do
    // nothing.
    WindowFixture::clickBit(7);
    WindowFixture::clickBit(2);
    QWidget *target = focus == -2 ? static_cast<QWidget *>(qt(form->BitBtn3))
        : focus == -1             ? static_cast<QWidget *>(qt(form->BitBtn2))
                                  : qt(BitButtons[focus]);
    target->setFocus();
    // Made after the bits are clicked and the focus is set, just before the key is sent.
    ClickCounter clicks(form->BitBtn2);

    QTest::keyClick(target, Qt::Key_Escape, modifiers);

    QCOMPARE(clicks.count(), resets ? 1 : 0);
    QCOMPARE(Total, resets ? 0 : 132);
    QCOMPARE(toQColor(LampShapes[0]->brushColor()), resets ? toQColor(clSilver) : toQColor(clRed));
    QCOMPARE(
        toQString(form->HexLabel->caption()), resets ? QStringLiteral("0") : QStringLiteral("84"));
    // Esc clicks RESET without moving the focus to it, unlike a mouse click.
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(window->isVisible());
}

APPLICATION_TEST_MAIN(TestReset)
#include "tst_reset.moc"
