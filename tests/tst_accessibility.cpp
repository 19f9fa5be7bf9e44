// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology learns of the window: names and states, read through Qt's
// accessibility interfaces. What a screen reader makes of them, and of the program's
// announcements, is heard in the outside tests, where Orca runs: the offscreen platform has no
// accessibility bus, and announces nothing.
#include "WindowFixture.h"

#include <QAccessible>
#include <QTest>

#include <functional>

namespace {

// Qt owns the returned interface and keeps it in its own cache, so callers must not delete it. The
// tests use the result without a null check: pass only an object that has an accessible interface.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject *object)
{
    return accessible(object)->text(QAccessible::Name);
}

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name ending
// in _data. The tables name controls as strings because a _data slot runs before init(), when the
// form for its rows is not yet open.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and before each row of a table, so clicks made by one row never show
    // in the next. The bit arrays and clickBit() are used without naming the form, and rely on it
    // having been opened here.
    void init()
    {
        form = fixture.open();
        window = qt(form.get());
    }
    void cleanup() { form.reset(); }

    void namesAtStart_data();
    void namesAtStart();
    void textIsWhatIsShown_data();
    void textIsWhatIsShown();
    void bitColumns();
    void toggleUpdatesDescriptionsAndNames();
    void partsOfATextAreItsCharacters_data();
    void partsOfATextAreItsCharacters();
    void resetUpdatesDescriptions();
    void onlyNamedGraphicsAreInTheTree();
    void buttonsActAsTheLayerSays_data();
    void buttonsActAsTheLayerSays();

private:
    // Declared before form, so that it is destroyed after it if a form is still open when the test
    // object goes.
    WindowFixture fixture;
    std::unique_ptr<TForm1> form;
    QtForm *window = nullptr;
};

void TestAccessibility::namesAtStart_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    // The name of a readout joins its caption and its value, while its text interface, checked in
    // textIsWhatIsShown(), gives the value alone: here "zuletzt geschaltenes Bit: 0" against "0".
    QTest::newRow("bit") << "lblOutput" << QAccessible::StaticText << "zuletzt geschaltenes Bit: 0";
    QTest::newRow("bit value") << "Label3" << QAccessible::StaticText
                               << "Aktuell geschaltener Bitwert: 0";
    QTest::newRow("total") << "Label4" << QAccessible::StaticText
                           << "Aktuell geschaltener Gesamtwert: 0";
    QTest::newRow("hex") << "HexLabel" << QAccessible::StaticText << "Hex: 0";
    QTest::newRow("low digit") << "HexLabel0" << QAccessible::StaticText << "mal 1: 0";
    QTest::newRow("high digit") << "HexLabel1" << QAccessible::StaticText << "mal 16: 0";
    QTest::newRow("heading") << "StaticText2" << QAccessible::StaticText
                             << "Byte-Binär- Dezimalrechnung";
    QTest::newRow("date") << "StaticText9" << QAccessible::StaticText << "18.03.2024";
    QTest::newRow("RESET") << "BitBtn2" << QAccessible::Button << "RESET";
    QTest::newRow("close") << "BitBtn3" << QAccessible::Button << "Schließen";
}

void TestAccessibility::namesAtStart()
{
    QFETCH(QString, field);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QWidget *control = qt(WindowFixture::field(*form, field));
    // Ends the row before a null control could reach accessible(), which would leave nothing to
    // ask for a role.
    QVERIFY(control);
    QCOMPARE(accessible(control)->role(), role);
    QCOMPARE(nameOf(control), name);
}

void TestAccessibility::textIsWhatIsShown_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // After bits 7 and 0: 129, hex 81.
    QTest::newRow("bit") << QStringLiteral("lblOutput") << QStringLiteral("0");
    QTest::newRow("bit value") << QStringLiteral("Label3") << QStringLiteral("1");
    QTest::newRow("total") << QStringLiteral("Label4") << QStringLiteral("129");
    // The hexadecimal readout is read digit by digit.
    QTest::newRow("hex") << QStringLiteral("HexLabel") << QStringLiteral("8 1");
    QTest::newRow("low digit") << QStringLiteral("HexLabel0") << QStringLiteral("1");
    QTest::newRow("high digit") << QStringLiteral("HexLabel1") << QStringLiteral("8");
    QTest::newRow("caption") << QStringLiteral("StaticText1")
                             << QStringLiteral("zuletzt geschaltenes Bit:");
    QTest::newRow("static text") << QStringLiteral("StaticText9") << QStringLiteral("18.03.2024");
    QTest::newRow("group box title")
        << QStringLiteral("GroupBox1") << QStringLiteral("Gruppensteuerung");
}

// A screen reader reading the screen finds each text's characters where they are painted.
void TestAccessibility::textIsWhatIsShown()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    // The order counts: bit 0 must come last for lblOutput to read 0 and Label3 to read 1. The
    // total, 128 + 1 = 129, and its digits, 8 * 16 + 1, would be the same either way.
    WindowFixture::clickBit(7);
    WindowFixture::clickBit(0);
    QWidget *control = qt(WindowFixture::field(*form, field));
    QVERIFY(control);
    QAccessibleTextInterface *shown = accessible(control)->textInterface();
    QVERIFY(shown);
    // The count includes blanks that are spoken but not painted: "8 1" has three characters,
    // though its blank takes no width.
    QCOMPARE(shown->characterCount(), text.size());
    QCOMPARE(shown->text(0, shown->characterCount()), text);

    // Union of the character cells so far, in screen coordinates. It starts as a null rectangle,
    // which a union ignores, so the first character sets it.
    QRect characters;
    for (int offset = 0; offset < text.size(); ++offset) {
        const QRect character = shown->characterRect(offset);
        // A cell without width is allowed only for a blank, and only where the cell before it
        // ends. It is not added to the union, so in "8 1" the 1 must still start right after the
        // 8.
        if (character.width() == 0) {
            QVERIFY2(text.at(offset) == u' ' && character.left() == characters.right() + 1,
                "a blank that spelling adds is where the characters meet");
            continue;
        }
        // QRect::right() is the last column inside the rectangle, so the neighbouring cell begins
        // at right() + 1. A cell from 10 to 17 is followed by one starting at 18; neither gap nor
        // overlap passes.
        QVERIFY2(offset == 0 || character.left() == characters.right() + 1,
            qPrintable(QStringLiteral("character %1 follows the one before").arg(offset)));
        // The way back: the point in the middle of a character must lead to that same character,
        // as when the pointer rests on it.
        QCOMPARE(shown->offsetAtPoint(character.center()), offset);
        characters |= character;
    }
    // Character rectangles are in screen coordinates and the grabbed image starts at the control's
    // corner, so the control's screen position is taken off before the two are compared.
    characters.translate(-control->mapToGlobal(QPoint(0, 0)));
    // Glyphs may reach a pixel beyond their cells, descenders two below; side bearings leave
    // a few pixels of a cell blank.
    const QRect reach = characters.adjusted(-1, 0, 1, 2);
    const QImage painted = control->grab().toImage();
    // The corner pixel stands for the background, so it must hold neither text nor frame. Pixels
    // are compared exactly: even a faint antialiased edge counts as ink.
    const QRgb background = painted.pixel(0, 0);
    // A group box's frame is ink too: only the rows above its top edge, which hold the upper
    // half of its title, are looked at.
    int rows = painted.height();
    if (accessible(control)->role() == QAccessible::Grouping) {
        // Goes down the leftmost column until the frame's first pixel; the rows counted are those
        // above it. The height check ends the loop if that column holds background only.
        rows = 0;
        while (rows < painted.height() && painted.pixel(0, rows) == background)
            ++rows;
    }
    QRect ink;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (painted.pixel(x, y) == background)
                continue;
            ink |= QRect(x, y, 1, 1);
            // Image pixels are compared directly with widget coordinates, which holds only while
            // one image pixel is one widget unit.
            QVERIFY2(reach.contains(x, y),
                qPrintable(QStringLiteral("ink at %1,%2 outside the characters").arg(x).arg(y)));
        }
    }
    QVERIFY2(!ink.isEmpty(), "the text is painted");
    // The scan above catches ink outside the cells; this catches cells wider than the ink. With
    // cells from 0 to 20 and ink from 2 to 18, both differences are 2 and pass; cells reaching to
    // 22 would give 4 and fail.
    QVERIFY2(ink.left() - characters.left() <= 3 && characters.right() - ink.right() <= 3,
        "the characters are where the text is painted, not wider");
}

void TestAccessibility::bitColumns()
{
    QCOMPARE(nameOf(window), QStringLiteral("Kalvoranz"));
    QCOMPARE(accessible(window)->role(), QAccessible::Window);
    QVERIFY2(!accessible(qt(form->BitBtn2))->state().checkable, "RESET is a push button");
    for (int p = 0; p < BitCount; ++p) {
        // The arrays run from the highest bit down: index p belongs to bit 7 - p. Index 0 is bit 7
        // with place value 128, index 7 is bit 0 with place value 1.
        const QString bit = QStringLiteral("Bit %1").arg(7 - p);
        QCOMPARE(nameOf(qt(BitButtons[p])), bit);
        QCOMPARE(nameOf(qt(BaseLabels[p])), QStringLiteral("2 hoch %1").arg(7 - p));
        QVERIFY2(!accessible(qt(BaseLabels[p]))->textInterface(), "read by its name, not its text");
        QCOMPARE(
            accessible(qt(BitButtons[p]))->text(QAccessible::Description), QStringLiteral("aus"));
        QVERIFY2(accessible(qt(BitButtons[p]))->state().checkable, "a bit button is a toggle");
        QVERIFY(!accessible(qt(BitButtons[p]))->state().checked);
        QCOMPARE(nameOf(qt(LampShapes[p])), QStringLiteral("Lampe %1: aus").arg(bit));
        QCOMPARE(nameOf(qt(WeightLabels[p])),
            QStringLiteral("Stellenwert von %1: %2").arg(bit).arg(1 << (7 - p)));
        QVERIFY2(
            accessible(qt(WeightLabels[p]))->state().invisible, "hidden place values are not read");
        QVERIFY(!accessible(qt(LampShapes[p]))->state().invisible);
        // Where the lamp shows: its disc, not the control's whole height.
        const QRect lamp = accessible(qt(LampShapes[p]))->rect();
        QCOMPARE(lamp.size(), QSize(16, 16));
        // An accessible rectangle is in screen coordinates, so the lamp's centre is mapped there
        // from the window's client area.
        QVERIFY(lamp.contains(window->client()->mapToGlobal(WindowFixture::lampCentre(p))));
    }
}

void TestAccessibility::toggleUpdatesDescriptionsAndNames()
{
    // Bit 5 sits at index 2, since 7 - 2 = 5. Its value 32 is hexadecimal 20, which the readout's
    // name gives digit by digit as "2 0".
    WindowFixture::clickBit(5);
    QCOMPARE(nameOf(qt(LampShapes[2])), QStringLiteral("Lampe Bit 5: an"));
    QCOMPARE(accessible(qt(BitButtons[2]))->text(QAccessible::Description), QStringLiteral("an"));
    QVERIFY(accessible(qt(BitButtons[2]))->state().checked);
    QVERIFY(!accessible(qt(WeightLabels[2]))->state().invisible);
    QCOMPARE(nameOf(qt(form->Label3)), QStringLiteral("Aktuell geschaltener Bitwert: 32"));
    QCOMPARE(nameOf(qt(form->HexLabel)), QStringLiteral("Hex: 2 0"));

    // A second click on the same bit must take both the lamp's name and the checked state back.
    WindowFixture::clickBit(5);
    QCOMPARE(nameOf(qt(LampShapes[2])), QStringLiteral("Lampe Bit 5: aus"));
    QVERIFY(!accessible(qt(BitButtons[2]))->state().checked);
}

void TestAccessibility::partsOfATextAreItsCharacters_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("part");

    // The end offset is exclusive, as in QAccessibleTextInterface::text(): in "128", 1 to 3 gives
    // "28" and 2 to 2 gives nothing.
    QTest::newRow("all") << 0 << 3 << "128";
    QTest::newRow("first") << 0 << 1 << "1";
    QTest::newRow("middle") << 1 << 2 << "2";
    QTest::newRow("last two") << 1 << 3 << "28";
    QTest::newRow("empty") << 2 << 2 << "";
}

// Screen readers ask for parts of a text (a word, a character, what is under the pointer).
void TestAccessibility::partsOfATextAreItsCharacters()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, part);
    WindowFixture::clickBit(7);
    QAccessibleTextInterface *total = accessible(qt(form->Label4))->textInterface();
    QVERIFY(total);
    QCOMPARE(total->text(start, end), part);
}

void TestAccessibility::resetUpdatesDescriptions()
{
    WindowFixture::clickBit(7);
    WindowFixture::clickBit(0);
    // Escape is sent to whichever widget has the focus after the clicks, not to the RESET button,
    // so the reset is reached by the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Indexes 0 and 7 are the lamps of bits 7 and 0, the two that were switched on above.
    for (int p : { 0, 7 }) {
        QCOMPARE(nameOf(qt(LampShapes[p])), QStringLiteral("Lampe Bit %1: aus").arg(7 - p));
    }
    QCOMPARE(nameOf(qt(form->Label4)), QStringLiteral("Aktuell geschaltener Gesamtwert: 0"));
}

// A screen reader has nothing to say of an unnamed image: the white rings decorate the lamps
// and are left out of the tree, the lamps are in it.
void TestAccessibility::onlyNamedGraphicsAreInTheTree()
{
    QStringList graphics;
    QList<QObject *> reached;
    // A std::function, because the lambda calls itself and needs a name it can capture. A failing
    // check inside it returns from that call only: the failure is recorded and the walk goes on
    // with the callers' remaining children.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        // The object may be null for a node with no QObject behind it; such an entry does not
        // disturb the lookups below.
        reached << node->object();
        if (node->role() == QAccessible::Graphic)
            graphics << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY2(child,
                qPrintable(
                    QStringLiteral("child %1 of %2").arg(i).arg(node->text(QAccessible::Name))));
            // Parent and child must agree on the child's place, so that stepping from a child to
            // its sibling lands on the right node.
            QCOMPARE(node->indexOfChild(child), i);
            walk(child);
        }
    };
    walk(accessible(window));

    QStringList lamps;
    for (int p = 0; p < BitCount; ++p) {
        lamps << QStringLiteral("Lampe Bit %1: aus").arg(7 - p);
        QVERIFY2(
            !reached.contains(qt(RingShapes[p])), qPrintable(QStringLiteral("ring %1").arg(p)));
        QVERIFY2(reached.contains(qt(BitButtons[p])),
            qPrintable(QStringLiteral("bit button %1").arg(p)));
    }
    // Both lists are sorted because the order of the tree is not what is tested. The comparison
    // still fails on a missing lamp, on one reached twice, and on an unnamed graphic, which would
    // add an empty string.
    graphics.sort();
    lamps.sort();
    QCOMPARE(graphics, lamps);
}

// The class has Q_OBJECT in a .cpp file, so the moc file is included here, after the class. The
// slots defined further down are already declared in the class.
APPLICATION_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

void TestAccessibility::buttonsActAsTheLayerSays_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("localized");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("checkable");
    // A bit's button toggles; RESET and Schließen are pressed, Schließen by Alt+C too.
    QTest::newRow("bit 5") << "BitButtons[2]"
                           << "Toggle"
                           << "Umschalten"
                           << "" << true;
    QTest::newRow("RESET") << "BitBtn2"
                           << "Press"
                           << "Drücken"
                           << "" << false;
    QTest::newRow("Schließen") << "BitBtn3"
                               << "Press"
                               << "Drücken"
                               << "Alt+C" << false;
}

// The default action's name as the platform knows it, in the layer's words for the user;
// the keys that click the button; the action doing what a click does.
void TestAccessibility::buttonsActAsTheLayerSays()
{
    QFETCH(QString, field);
    QFETCH(QString, action);
    QFETCH(QString, localized);
    QFETCH(QString, keys);
    QFETCH(bool, checkable);
    // Any field other than the two named here falls through to the button of bit 5, so a new row
    // for another button needs its own case.
    QWidget *button = field == u"BitBtn2" ? qt(form->BitBtn2)
        : field == u"BitBtn3"             ? qt(form->BitBtn3)
                                          : qt(BitButtons[2]);
    QAccessibleActionInterface *actions = accessible(button)->actionInterface();
    QVERIFY(actions);
    // Comparing the whole list also proves that the button offers no second action.
    QCOMPARE(actions->actionNames(), QStringList { action });
    QCOMPARE(actions->localizedActionName(action), localized);
    // Without key bindings the list is empty and joins to an empty string, which is what the rows
    // without a shortcut expect.
    QCOMPARE(actions->keyBindingsForAction(action).join(u' '), keys);
    QCOMPARE(accessible(button)->text(QAccessible::Accelerator), keys);
    QCOMPARE(accessible(button)->state().checkable, checkable);

    // Closing shows in the window's visibility, checked before and after so that the change is
    // proved. No events are processed in between, so the action must take effect before doAction()
    // returns. The total checked below concerns the other two buttons only.
    if (field == u"BitBtn3") {
        QVERIFY(window->isVisible());
        actions->doAction(action);
        QVERIFY(!window->isVisible());
        return;
    }
    // RESET needs something to clear: without this click the total would be 0 beforehand, and the
    // check would pass even if the action did nothing.
    if (field == u"BitBtn2")
        WindowFixture::clickBit(7);
    actions->doAction(action);
    // From 128, RESET leads to 0; from 0, switching on bit 5 leads to 32. Only the bit's button
    // stays checked afterwards.
    QCOMPARE(form->Label4->caption(), field == u"BitBtn2" ? u"0" : u"32");
    QCOMPARE(accessible(button)->state().checked, field != u"BitBtn2");
}
