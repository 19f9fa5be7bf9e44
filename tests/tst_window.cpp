// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "Caption.h"

#include "Colors.h"
#include "NumberText.h"

#include <QFile>
#include <QFontInfo>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Opens the real window for each test, works it with simulated mouse and keyboard input, and
// compares controls, global state and painted pixels with fixed expectations. Layout tests look
// the controls up by name or through the global arrays, whose index p runs from the left, so that
// p = 0 is bit 7. Behaviour tests click or press keys and then read captions, Total and lamp
// colours. Painting tests render the client area to an image and probe single pixels, which ties
// them to the exact fonts and colours the layout tests check.
QString kindOf(const TControl *control)
{
    // Asked before TButton because a TBitBtn is a TButton too; in the other order RESET and the
    // close button would be reported as plain buttons.
    if (dynamic_cast<const TBitBtn *>(control))
        return QStringLiteral("TBitBtn");
    if (dynamic_cast<const TButton *>(control))
        return QStringLiteral("TButton");
    if (dynamic_cast<const TLabel *>(control))
        return QStringLiteral("TLabel");
    if (dynamic_cast<const TStaticText *>(control))
        return QStringLiteral("TStaticText");
    if (dynamic_cast<const TPanel *>(control))
        return QStringLiteral("TPanel");
    if (dynamic_cast<const TGroupBox *>(control))
        return QStringLiteral("TGroupBox");
    // Matches no kind in the table, so an unexpected type, or a null pointer, fails the comparison
    // and is named in its message.
    return QStringLiteral("another kind");
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name. init() and cleanup() run
// around every row, so a test may leave the window closed, resized or with bits on without
// touching the next one.
class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        form = fixture.open();
        window = qt(form.get());
    }
    void cleanup() { form.reset(); }

    void windowProperties();
    void windowIcon();
    void designTimeControls_data();
    void designTimeControls();
    void commandButtons();
    void commandButtonContentIsCentred_data();
    void commandButtonContentIsCentred();
    void panelHasARaisedBevel();
    void windowIconShowsItsDigits();
    void placeValuesAndBitCaptionsInTheWindowFont();
    void widestReadoutsClearTheirNeighbours();
    void bitColumns_data();
    void bitColumns();
    void drawingOrder();
    void placeValues();

    void toggle_data();
    void toggle();
    void repeatedClicksAlternate();
    void doubleClickSwitchesTwice();
    void foreignSenderIsIgnored();

    void tabOrder();
    void enterAndSpace_data();
    void enterAndSpace();
    void enterRepeatsWhileHeld();
    void enterAtStartClicksReset();
    void arrowKeysMoveFocus();
    void closeKeys_data();
    void closeKeys();
    void closeBoxAndCloseButton();
    void closeButtonEndsTheEventLoop();

    void paintedStartState();
    void paintedLampAndPlaceValue();
    void circlesAreClosedAndEven_data();
    void circlesAreClosedAndEven();
    void focusedButtonLooksDefault();
    void pressedContentMovesDownRight_data();
    void pressedContentMovesDownRight();
    void scrollsWhenSmall();

private:
    WindowFixture fixture;
    std::unique_ptr<TForm1> form;
    // Points into *form and owns nothing. It has to be read again whenever form is replaced, as
    // closeBoxAndCloseButton() does.
    QtForm *window = nullptr;
};

void TestWindow::windowProperties()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Kalvoranz"));
    QCOMPARE(window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window->designedBounds(), WindowFixture::outerBounds());
    QCOMPARE(window->pos(), WindowFixture::outerBounds().topLeft());
    // The outer size is the designed one: with the real frame where the platform knows it,
    // else with the classic frame assumed (4 pixels, the title bar 19 more).
    const QMargins frame = window->windowHandle()->frameMargins();
    QCOMPARE(window->size(),
        frame.isNull() ? WindowFixture::classicClientSize()
                       : WindowFixture::outerBounds().size().shrunkBy(frame));
    // Two separate colours: the palette gives the face of the controls, brushColor() the window's
    // own background, which paintedStartState() finds to the right of and below Panel1.
    QCOMPARE(window->palette().color(QPalette::Window), toQColor(clBtnFace));
    QCOMPARE(form->brushColor(), clSilver);
    // QFontInfo tells which family is really used, where font() would only repeat the one asked
    // for; a missing font shows up here.
    QCOMPARE(QFontInfo(window->font()).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(window->font().pixelSize(), 11);
    QCOMPARE(window->fontMetrics().height(), 13);
}

void TestWindow::windowIcon()
{
    // Converted to a fixed format so that the alpha check below does not depend on how the icon is
    // stored.
    const QImage icon
        = window->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    int dark = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            QCOMPARE(qAlpha(icon.pixel(x, y)), 255);
            // The comparison adds 1 for a dark pixel and 0 for another.
            dark += qGray(icon.pixel(x, y)) < 128;
        }
    }
    // One index serves both edges: it runs down column 0 and along row 31.
    for (int i = 0; i < 32; ++i) {
        QVERIFY2(qGray(icon.pixel(0, i)) < 128, "the left edge is dark");
        QVERIFY2(qGray(icon.pixel(i, 31)) < 128, "the bottom edge is dark");
    }
    // The corner opposite the two edge lines must be white, so a frame around all four sides would
    // fail.
    QCOMPARE(icon.pixelColor(31, 0), toQColor(clWhite));
    // Two rows of three digits on white: far more white than dark.
    QVERIFY2(dark > 150 && dark < 450, qPrintable(QString::number(dark)));

    // The application icon keeps to 16 colours.
    const QImage application = QApplication::windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(application.size(), QSize(32, 32));
    QSet<QRgb> colors;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colors.insert(application.pixel(x, y));
    // The lower limit rules out an icon that has fallen back to two plain colours or came out
    // blank.
    QVERIFY2(colors.size() > 2 && colors.size() <= 16, qPrintable(QString::number(colors.size())));

    // Both icons are read without loading Qt's image format plug-ins: that costs start-up time.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // This Linux file lists what is mapped into the process, including the path of each loaded
    // plug-in. It covers the whole run up to here, so a plug-in loaded by an earlier test would
    // fail this one as well.
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("/imageformats/"));
}

void TestWindow::designTimeControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("sizeTolerance"); // the serif face is a metric substitute
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("face"); // the family that really renders
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("color");

    const QString mono = QStringLiteral("Liberation Mono");
    const QString serif = QStringLiteral("Liberation Serif");
    const QString sans = QStringLiteral("MS Sans Serif");
    // Passes the name on twice, as the title of the row and as the column by which the field and
    // the widget are looked up.
    const auto row = [](const char *name, const char *kind, const char *parent, QRect bounds,
                         int tolerance, const QString &caption, const QString &face, int size,
                         bool bold, bool italic, QColor color) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromLatin1(parent) << bounds << tolerance << caption << face
                            << size << bold << italic << color;
    };
    row("Panel1", "TPanel", "Form1", { 0, 0, 521, 385 }, 0, {}, sans, 11, false, false,
        toQColor(clWindowText));
    // The monospaced readouts have exact sizes. A digit advances by about 0.6 of the pixel size,
    // so a single "0" is 11 pixels wide at size 19, 29 at size 48 and 10 at size 16.
    row("lblOutput", "TLabel", "Panel1", { 248, 280, 11, 22 }, 0, "0", mono, 19, true, false,
        toQColor(clMaroon));
    row("Label3", "TLabel", "Panel1", { 248, 312, 11, 22 }, 0, "0", mono, 19, true, false,
        toQColor(clMaroon));
    row("Label4", "TLabel", "Panel1", { 248, 344, 11, 22 }, 0, "0", mono, 19, true, false,
        toQColor(clMaroon));
    row("HexLabel", "TLabel", "Panel1", { 312, 216, 29, 54 }, 0, "0", mono, 48, true, false,
        toQColor(clNavy));
    row("HexLabel0", "TLabel", "Panel1", { 400, 144, 10, 18 }, 0, "0", mono, 16, true, false,
        toQColor(clWindowText));
    row("HexLabel1", "TLabel", "Panel1", { 400, 184, 10, 18 }, 0, "0", mono, 16, true, false,
        toQColor(clWindowText));
    row("StaticText1", "TStaticText", "Panel1", { 80, 280, 165, 23 }, 4,
        "zuletzt geschaltenes Bit:", serif, 16, true, true, toQColor(clGreen));
    row("StaticText2", "TStaticText", "Panel1", { 24, 8, 268, 28 }, 4,
        "Byte-Binär- Dezimalrechnung", serif, 21, true, true, toQColor(clMaroon));
    row("StaticText3", "TStaticText", "Panel1", { 328, 104, 175, 23 }, 4,
        "Gesetzte Bits leuchten rot", serif, 16, true, true, toQColor(clRed));
    row("GroupBox1", "TGroupBox", "Panel1", { 288, 280, 225, 89 }, 0, "Gruppensteuerung", sans, 11,
        false, false, toQColor(clWindowText));
    row("BitBtn2", "TBitBtn", "GroupBox1", { 24, 24, 177, 25 }, 0, "RESET", sans, 11, false, false,
        toQColor(clWindowText));
    // caption() is empty although the button shows a text: commandButtons() checks that one
    // through shownCaption().
    row("BitBtn3", "TBitBtn", "GroupBox1", { 24, 56, 177, 25 }, 0, {}, sans, 11, false, false,
        toQColor(clWindowText));
    row("StaticText8", "TStaticText", "Panel1", { 328, 16, 73, 17 }, 0, "Begonnen am:", sans, 11,
        false, false, toQColor(clWindowText));
    row("StaticText9", "TStaticText", "Panel1", { 440, 16, 58, 17 }, 0, "18.03.2024", sans, 11,
        false, false, toQColor(clGreen));
    row("StaticText10", "TStaticText", "Panel1", { 328, 40, 106, 17 }, 0, "Aktueller Arbeitsstand",
        sans, 11, false, false, toQColor(clWindowText));
    row("StaticText11", "TStaticText", "Panel1", { 440, 40, 58, 17 }, 0, "26.03.2024", sans, 11,
        false, false, toQColor(clRed));
    row("StaticText4", "TStaticText", "Panel1", { 384, 216, 91, 58 }, 0, "Hex", mono, 48, true,
        false, toQColor(clNavy));
    row("StaticText5", "TStaticText", "Panel1", { 440, 144, 54, 22 }, 0, "mal 1", mono, 16, true,
        false, toQColor(clWindowText));
    row("StaticText12", "TStaticText", "Panel1", { 440, 184, 64, 22 }, 0, "mal 16", mono, 16, true,
        false, toQColor(clWindowText));
    // This caption and the next belong to the window but lie within Panel1's area, so they are
    // visible only if they are stacked above the panel; drawingOrder() checks that.
    row("StaticText6", "TStaticText", "Form1", { 40, 312, 201, 23 }, 4,
        "Aktuell geschaltener Bitwert:", serif, 16, true, true, toQColor(clGreen));
    row("StaticText7", "TStaticText", "Form1", { 8, 344, 230, 23 }, 4,
        "Aktuell geschaltener Gesamtwert:", serif, 16, true, true, toQColor(clGreen));
}

void TestWindow::designTimeControls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    QFETCH(int, sizeTolerance);
    QFETCH(QString, caption);
    QFETCH(QString, face);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, color);

    // Bound to the window's field of that name.
    const TControl *control = WindowFixture::field(*form, name);
    // Must come before the widget is used: a failed check leaves the function here, before the
    // null pointer is followed.
    QVERIFY2(control, "the field is bound");
    QWidget *widget = qt(control);
    QCOMPARE(kindOf(control), kind);
    QCOMPARE(widget->objectName(), name);
    // Controls of the window itself are children of its client widget, the part that scrolls, and
    // not of the QtForm. Other parents are found by their object name.
    QCOMPARE(widget->parentWidget(),
        parent == u"Form1" ? window->client() : window->client()->findChild<QWidget *>(parent));
    QCOMPARE(widget->pos(), bounds.topLeft());
    // The position must match exactly; the size may differ by the tolerance of the row, since the
    // width of a text depends on the font's metrics.
    const QSize size = widget->size();
    QVERIFY2(std::abs(size.width() - bounds.width()) <= sizeTolerance
            && std::abs(size.height() - bounds.height()) <= sizeTolerance,
        qPrintable(QStringLiteral("%1 × %2 where the layout has %3 × %4")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(bounds.width())
                       .arg(bounds.height())));
    // The caption is read through the type of the control. RESET and the close button take the
    // TButton branch, as TBitBtn derives from it.
    if (const auto *label = dynamic_cast<const TLabel *>(control))
        QCOMPARE(toQString(label->caption()), caption);
    else if (const auto *text = dynamic_cast<const TStaticText *>(control))
        QCOMPARE(toQString(text->caption()), caption);
    else if (const auto *box = dynamic_cast<const TGroupBox *>(control))
        QCOMPARE(toQString(box->caption()), caption);
    else if (const auto *button = dynamic_cast<const TButton *>(control))
        QCOMPARE(toQString(button->caption()), caption);
    QCOMPARE(QFontInfo(widget->font()).family(), face);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->font().italic(), italic);
    // WindowText is the palette role checked here for the text colour, whatever the kind of
    // control.
    QCOMPARE(widget->palette().color(QPalette::WindowText), color);
    QVERIFY(widget->isVisible());
}

void TestWindow::commandButtons()
{
    QCOMPARE(form->BitBtn2->kind(), bkNo);
    // The cancel button is the one that Esc clicks from anywhere in the window; escape() in
    // tst_reset.cpp tests the effect.
    QVERIFY(form->BitBtn2->cancel());
    QCOMPARE(toQString(form->BitBtn2->shownCaption()), QStringLiteral("RESET"));

    QCOMPARE(form->BitBtn3->kind(), bkClose);
    QVERIFY(!form->BitBtn3->cancel());
    QCOMPARE(toQString(form->BitBtn3->shownCaption()), QStringLiteral("S&chließen"));
    // The only accelerator in the window.
    for (TControl *stop : form->tabStops()) {
        // The cast is unchecked, so this loop relies on every tab stop being a TButton: the two
        // command buttons and the eight bit buttons, as tabOrder() lists them.
        const auto *button = static_cast<const TButton *>(stop);
        // The accelerator is the letter after the ampersand: "S&chließen" gives c. Buttons without
        // one give 0. closeKeys() tests what the key does.
        QCOMPARE(Caption::accelerator(button->shownCaption()), button == form->BitBtn3 ? u'c' : 0);
    }
}

// Both texts are derived from the position: column 2, for example, carries bit number 5 and place
// value 32.
void TestWindow::bitColumns_data()
{
    QTest::addColumn<int>("p");
    QTest::addColumn<QString>("bitNumber");
    QTest::addColumn<QString>("placeValue");
    for (int p = 0; p < BitCount; ++p)
        QTest::addRow("column %d", p)
            << p << QString::number(7 - p) << QString::number(1 << (7 - p));
}

void TestWindow::bitColumns()
{
    QFETCH(int, p);
    QFETCH(QString, bitNumber);
    QFETCH(QString, placeValue);
    // The columns are 34 pixels apart, so the last bit button starts at 40 + 7 * 34 = 278.
    const int x = 34 * p;

    QWidget *button = qt(BitButtons[p]);
    QCOMPARE(button->parentWidget(), qt(form->Panel1));
    QCOMPARE(button->geometry(), QRect(40 + x, 45, 30, 25));
    QCOMPARE(toQString(BitButtons[p]->caption()), bitNumber);
    // The Tag holds the position and not the bit number: the button captioned 7 has Tag 0.
    QCOMPARE(BitButtons[p]->Tag, p);
    QVERIFY(button->isVisible());

    QWidget *base = qt(BaseLabels[p]);
    QCOMPARE(base->parentWidget(), qt(form->Panel1));
    // "2" in the 17-pixel monospaced face: one 10-pixel advance, a 19-pixel line.
    QCOMPARE(base->geometry(), QRect(44 + x, 73, 10, 19));
    QCOMPARE(toQString(BaseLabels[p]->caption()), QStringLiteral("2"));
    QCOMPARE(BaseLabels[p]->alignment(), taCenter);
    QCOMPARE(QFontInfo(base->font()).family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(base->font().pixelSize(), 17);
    QVERIFY(base->font().bold());
    QCOMPARE(base->palette().color(QPalette::WindowText), toQColor(clNavy));
    QCOMPARE(BaseLabels[p]->Tag, p);
    QVERIFY(base->isVisible());

    QWidget *ring = qt(RingShapes[p]);
    // figureBounds() is relative to the shape's own widget. The circle is as wide as the box, 26
    // pixels, and centred in its height of 65: (65 - 26) / 2 is 19 in whole pixels, so it starts
    // at y = 80 + 19 = 99.
    const QRect ringCircle = toQRect(RingShapes[p]->figureBounds());
    QCOMPARE(ring->geometry(), QRect(40 + x, 80, 26, 65));
    QCOMPARE(ring->mapTo(qt(form->Panel1), ringCircle.topLeft()), QPoint(40 + x, 99));
    QCOMPARE(RingShapes[p]->shape(), stCircle);
    QCOMPARE(RingShapes[p]->brushColor(), clWhite);
    QCOMPARE(RingShapes[p]->Tag, p);

    QWidget *lamp = qt(LampShapes[p]);
    // The same sum as for the ring: (65 - 16) / 2 is 24 in whole pixels, which puts the lamp's
    // circle at y = 104. Both circles then share the centre (52, 111) in column 0.
    const QRect lampCircle = toQRect(LampShapes[p]->figureBounds());
    QCOMPARE(lamp->geometry(), QRect(45 + x, 80, 16, 65));
    QCOMPARE(lamp->mapTo(qt(form->Panel1), lampCircle.topLeft()), QPoint(45 + x, 104));
    QCOMPARE(lamp->mapTo(qt(form->Panel1), lampCircle.center()),
        ring->mapTo(qt(form->Panel1), ringCircle.center()));
    QCOMPARE(LampShapes[p]->brushColor(), clSilver);
    QCOMPARE(LampShapes[p]->Tag, p);

    QWidget *weight = qt(WeightLabels[p]);
    // The place values form a staircase that rises by 13 pixels per column, from y = 235 on the
    // left to 144 on the right. That is the height of one label, so no two share a row of pixels.
    QCOMPARE(weight->pos(), QPoint(48 + x, 235 - 13 * p));
    QCOMPARE(weight->size(), QSize(6 * int(placeValue.size()), 13)); // digits of six pixels
    QCOMPARE(toQString(WeightLabels[p]->caption()), placeValue);
    QCOMPARE(QFontInfo(weight->font()).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(WeightLabels[p]->Tag, p);
    // Hidden widgets keep their geometry, which is why the position and size can be checked above.
    QVERIFY2(weight->isHidden(), "place values start hidden");
}

void TestWindow::drawingOrder()
{
    // Among Panel1's children (bottom to top): every label and shape beneath every windowed
    // control, the rings beneath the lamps, the lamps beneath the place values.
    const QObjectList children = qt(form->Panel1)->children();
    // Qt paints siblings in the order of this list, so a higher index lies nearer to the viewer.
    // The two start values lie outside the list and let the loop need no special first case.
    qsizetype lastGraphic = -1;
    qsizetype firstWindowed = children.size();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const TControl *control = QtControlWidget::controlOf(children[i]);
        if (control && !control->isWindowed())
            lastGraphic = i;
        else if (qobject_cast<QWidget *>(children[i]))
            firstWindowed = qMin(firstWindowed, i);
    }
    QVERIFY(lastGraphic < firstWindowed);
    for (int p = 0; p < BitCount; ++p) {
        // Comparing with the first lamp, and below with the first place value, checks the groups
        // against each other and not only the three shapes of one column.
        QVERIFY(children.indexOf(qt(RingShapes[p])) < children.indexOf(qt(LampShapes[0])));
        QVERIFY(children.indexOf(qt(LampShapes[p])) < children.indexOf(qt(WeightLabels[0])));
    }
    // The two captions that belong to the window lie above Panel1.
    const QObjectList top = window->client()->children();
    QVERIFY(top.indexOf(qt(form->Panel1)) < top.indexOf(qt(form->StaticText6)));
    QVERIFY(top.indexOf(qt(form->Panel1)) < top.indexOf(qt(form->StaticText7)));
}

void TestWindow::placeValues()
{
    for (int p = 0; p < BitCount; ++p) {
        // Powers of two are exact in a double, so an exact comparison is right: 7 - p = 3, for
        // example, gives 8.
        QCOMPARE(Weights[p], std::ldexp(1.0, 7 - p));
        // The caption must read back as the same number as the weight. The optional is checked
        // before it is read, since reading an empty one is undefined.
        const std::optional<qint32> back = NumberText::toInt32(WeightLabels[p]->caption());
        QVERIFY(back);
        QCOMPARE(double(*back), Weights[p]);
    }
    // The start value is 1, not 0; after RESET it is 0 (see tst_reset.cpp).
    QCOMPARE(LastWeight, 1.0);
    QCOMPARE(qt(WeightLabels[7])->y(), 144);
    QCOMPARE(qt(WeightLabels[0])->y(), 235);
    QCOMPARE(Total, qint64(0));
}

// In every row the readouts follow the last click: first its bit number, then its place value, or
// 0 if it switched the bit off, then the total in decimal and hexadecimal, and last the low and
// the high hexadecimal digit as decimal numbers.
void TestWindow::toggle_data()
{
    QTest::addColumn<QList<int>>("clicks"); // bit numbers, in order
    QTest::addColumn<QStringList>(
        "readouts"); // lblOutput, Label3, Label4, HexLabel, HexLabel0, HexLabel1

    // 128 is 80 in hexadecimal: the low digit 0 counts once, the high digit 8 counts 16 times.
    QTest::newRow("bit 7 from start")
        << QList<int> { 7 } << QStringList { "7", "128", "128", "80", "0", "8" };
    QTest::newRow("all on") << QList<int> { 7, 6, 5, 4, 3, 2, 1, 0 }
                            << QStringList { "0", "1", "255", "FF", "15", "15" };
    // 8 + 2 = 10. The low digit is shown as the decimal 10, not as A, and the hexadecimal readout
    // is padded to two digits.
    QTest::newRow("value 10") << QList<int> { 3, 1 }
                              << QStringList { "1", "2", "10", "0A", "10", "0" };
    QTest::newRow("on then off") << QList<int> { 5, 5 }
                                 << QStringList { "5", "0", "0", "00", "0", "0" };
    QTest::newRow("bit 0 off") << QList<int> { 0, 0 }
                               << QStringList { "0", "0", "0", "00", "0", "0" };
    // 64 + 4 - 64 = 4. The last click switched bit 6 off, so the second readout is 0 although the
    // total is not.
    QTest::newRow("one bit off of two")
        << QList<int> { 6, 2, 6 } << QStringList { "6", "0", "4", "04", "4", "0" };
    // 255 - 16 = 239, hexadecimal EF: E is 14 and F is 15.
    QTest::newRow("all on, then bit 4 off") << QList<int> { 7, 6, 5, 4, 3, 2, 1, 0, 4 }
                                            << QStringList { "4", "0", "239", "EF", "15", "14" };
}

void TestWindow::toggle()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, readouts);

    // The test's own record of the bits, by position and all off at first. It is flipped along
    // with each click, so a bit clicked twice ends up off.
    std::array<bool, BitCount> on {};
    for (int bit : clicks) {
        WindowFixture::clickBit(bit);
        on[7 - bit] = !on[7 - bit];
    }

    const QStringList shown { toQString(form->lblOutput->caption()),
        toQString(form->Label3->caption()), toQString(form->Label4->caption()),
        toQString(form->HexLabel->caption()), toQString(form->HexLabel0->caption()),
        toQString(form->HexLabel1->caption()) };
    QCOMPARE(shown, readouts);
    // The total is worked out anew from the record, independently of the readouts listed in the
    // row.
    qint64 sum = 0;
    for (int p = 0; p < BitCount; ++p) {
        QCOMPARE(
            toQColor(LampShapes[p]->brushColor()), on[p] ? toQColor(clRed) : toQColor(clSilver));
        QCOMPARE(qt(WeightLabels[p])->isVisible(), on[p]);
        sum += on[p] ? (1 << (7 - p)) : 0;
    }
    QCOMPARE(Total, sum);
    QCOMPARE(toQString(form->Label4->caption()), QString::number(sum));
}

void TestWindow::repeatedClicksAlternate()
{
    for (int i = 0; i < 6; ++i) {
        WindowFixture::clickBit(4);
        // The first click, i = 0, switches the bit on, so even counts mean on. The bit number
        // stays at 4 either way.
        const bool on = i % 2 == 0;
        QCOMPARE(
            toQString(form->Label3->caption()), on ? QStringLiteral("16") : QStringLiteral("0"));
        QCOMPARE(Total, on ? 16 : 0);
        QCOMPARE(toQString(form->lblOutput->caption()), QStringLiteral("4"));
    }
}

void TestWindow::doubleClickSwitchesTwice()
{
    // Position 1 is bit 6. The second press of a double click reaches a widget as a different kind
    // of event, and it must count as a click of its own.
    ClickCounter clicks(BitButtons[1]);
    WindowFixture::doubleClick(qt(BitButtons[1]));
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(Total, qint64(0));
    QCOMPARE(toQColor(LampShapes[1]->brushColor()), toQColor(clSilver));
    // The start state shows a single 0, so two digits prove that the clicks were handled and
    // cancelled each other out.
    QCOMPARE(toQString(form->HexLabel->caption()), QStringLiteral("00"));
    QCOMPARE(window->focusWidget(), qt(BitButtons[1]));
}

void TestWindow::foreignSenderIsIgnored()
{
    // Tag 3 is a valid position, so a handler that went by the Tag alone would light lamp 3 and
    // show bit 4. The null pointer and RESET are senders that are no bit buttons either.
    TButton stranger(nullptr);
    stranger.Tag = 3;
    form->BitButtonClick(&stranger);
    form->BitButtonClick(nullptr);
    form->BitButtonClick(form->BitBtn2);
    QCOMPARE(Total, qint64(0));
    QCOMPARE(toQString(form->lblOutput->caption()), QStringLiteral("0"));
    QCOMPARE(toQColor(LampShapes[3]->brushColor()), toQColor(clSilver));
}

void TestWindow::tabOrder()
{
    // The order of the tab stops: RESET, the close button, then the bit buttons from bit 7 to bit
    // 0.
    QList<QWidget *> expected { qt(form->BitBtn2), qt(form->BitBtn3) };
    for (const TButton *button : BitButtons)
        expected << qt(button);
    QCOMPARE(QApplication::focusWidget(), qt(form->BitBtn2));

    // Tab walks all ten and wraps to RESET; Shift+Tab walks back.
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended. On the tenth step i % 10 is 0 and the focus must be back on RESET.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i % expected.size()]);
    }
    for (qsizetype i = expected.size() - 1; i >= 0; --i) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still set. Starting
        // from RESET, the first step wraps to the last bit button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

void TestWindow::enterAndSpace_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
    // The keypad's Enter has its own key code and comes with the keypad modifier, which must not
    // count as a held key the way Shift, Ctrl and Alt do.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << 1;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << 0;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << 0;
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
}

void TestWindow::enterAndSpace()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);

    // Position 5 is bit 2, place value 4, so one click makes Total 4.
    QWidget *bit2 = qt(BitButtons[5]);
    bit2->setFocus();
    ClickCounter spy(BitButtons[5]);
    QTest::keyClick(bit2, Qt::Key(key), modifiers);
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(Total, clicks ? 4 : 0);
}

void TestWindow::enterRepeatsWhileHeld()
{
    QWidget *bit0 = qt(BitButtons[7]);
    bit0->setFocus();
    ClickCounter spy(BitButtons[7]);
    // Key-down clicks, and so does each repeat; Space clicks only on release.
    QTest::keyPress(bit0, Qt::Key_Space);
    QCOMPARE(spy.count(), 0);
    QTest::keyRelease(bit0, Qt::Key_Space);
    QCOMPARE(spy.count(), 1);
    QTest::keyPress(bit0, Qt::Key_Return);
    QCOMPARE(spy.count(), 2);
    for (int i = 0; i < 3; ++i) {
        // Built by hand because the last argument marks the event as an automatic repeat, which
        // QTest::keyPress() offers no way to do.
        QKeyEvent repeat(
            QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(bit0, &repeat);
    }
    QTest::keyRelease(bit0, Qt::Key_Return);
    // One click from Space, one from pressing Enter and three from its repeats; the release of
    // Enter adds none. An odd count leaves the bit on.
    QCOMPARE(spy.count(), 5);
    QCOMPARE(Total, qint64(1)); // five switches of bit 0

    // On X11 the program asks for repeats as presses without releases, which the toolkit
    // does not mark as repeats: Enter clicks on each, Space only on its one release.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space })
        for (int i = 0; i < 3; ++i)
            QTest::keyPress(bit0, key);
    QCOMPARE(spy.count(), 8);
    QTest::keyRelease(bit0, Qt::Key_Space);
    // 5 clicks so far, 3 from the Enter presses and 1 from the release of Space.
    QCOMPARE(spy.count(), 9);
}

void TestWindow::enterAtStartClicksReset()
{
    // RESET has the focus at the start, and clicking it in the start state must change no pixel,
    // so the picture at the end has to equal this one.
    const QImage before = WindowFixture::paintedClient(*form);
    ClickCounter spy(form->BitBtn2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(spy.count(), 2);
    QVERIFY(window->isVisible());
    QCOMPARE(WindowFixture::paintedClient(*form), before);
}

void TestWindow::arrowKeysMoveFocus()
{
    // Right and Down go forward through the tab stops, Up and Left go back. The steps cross from
    // GroupBox1 to Panel1 and back, so the keys are not confined to one parent. Total shows that
    // no arrow key clicks.
    QTest::keyClick(qt(form->BitBtn2), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), qt(form->BitBtn3));
    QTest::keyClick(qt(form->BitBtn3), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), qt(BitButtons[0]));
    QTest::keyClick(qt(BitButtons[0]), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), qt(form->BitBtn3));
    QTest::keyClick(qt(form->BitBtn3), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), qt(form->BitBtn2));
    QCOMPARE(Total, qint64(0));
}

void TestWindow::closeKeys_data()
{
    QTest::addColumn<int>("focus"); // -1: RESET, else the bit position
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");

    const Qt::KeyboardModifiers none;
    QTest::newRow("c on RESET") << -1 << none << true;
    // The accelerator works without Alt, whichever button has the focus.
    QTest::newRow("c on a bit button") << 3 << none << true;
    QTest::newRow("C on a bit button") << 3 << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("Alt+C on RESET") << -1 << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("Alt+Shift+C") << 0 << (Qt::AltModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+C on RESET") << -1 << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+C on a bit button")
        << 7 << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    // Ctrl blocks the accelerator even together with Alt, although Alt alone lets it through.
    QTest::newRow("Ctrl+Alt+C") << 7 << (Qt::ControlModifier | Qt::AltModifier) << false;
}

void TestWindow::closeKeys()
{
    QFETCH(int, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);

    // The cast gives both branches of the conditional one common type, QWidget pointer.
    QWidget *target = focus < 0 ? static_cast<QWidget *>(qt(form->BitBtn2)) : qt(BitButtons[focus]);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_C, modifiers);
    QCOMPARE(window->isVisible(), !closes);
    // Closing must not click the bit button that had the focus.
    QCOMPARE(Total, qint64(0));
}

void TestWindow::closeBoxAndCloseButton()
{
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());

    // The new window is made before the assignment destroys the closed one, so window would be
    // left dangling if it were not read again on the next line.
    form = fixture.open();
    window = qt(form.get());
    QTest::mouseClick(qt(form->BitBtn3), Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

void TestWindow::commandButtonContentIsCentred_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("RESET") << QStringLiteral("BitBtn2");
    QTest::newRow("Schließen") << QStringLiteral("BitBtn3");
}

// Glyph and caption together stand in the middle of the button.
void TestWindow::commandButtonContentIsCentred()
{
    QFETCH(QString, name);
    auto *button = window->findChild<QtControlWidget *>(name);
    QVERIFY(button);
    qt(BitButtons[0])->setFocus(); // no focus rectangle around the content
    // Without an alpha channel the pixels can be compared with the plain colours directly.
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the 3-D border: whatever is not the face is glyph or caption.
    int left = image.width();
    // Both limits start on the wrong side, so the first content pixel sets them both. If nothing
    // is drawn, right stays -1 and the check below fails.
    int right = -1;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            if (image.pixelColor(x, y) != toQColor(clBtnFace)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY2(right > left + 30, "glyph and caption are drawn");
    const int spaceLeft = left;
    // right is the index of the last content pixel, hence the - 1: with a width of 177 and right =
    // 150, 26 pixels are free.
    const int spaceRight = image.width() - 1 - right;
    // The left-over space may be odd and cannot always be split evenly, so a small difference is
    // allowed.
    QVERIFY2(std::abs(spaceLeft - spaceRight) <= 2,
        qPrintable(QStringLiteral("%1 px free on the left, %2 on the right")
                       .arg(spaceLeft)
                       .arg(spaceRight)));
}

// The panel's edges: light along the top and left, dark along the bottom and right, one
// pixel wide, the face inside.
void TestWindow::panelHasARaisedBevel()
{
    const QImage image = WindowFixture::paintedClient(*form);
    const QRect panel = qt(form->Panel1)->geometry();
    QCOMPARE(panel, QRect(0, 0, 521, 385));
    // QRect::right() is the last column itself, 520, so the loop stops one short of it. The
    // corners where light meets dark are thereby settled: bottom left is checked as dark here, top
    // right as dark in the next loop.
    for (int x = panel.left(); x < panel.right(); ++x) {
        QCOMPARE(image.pixelColor(x, panel.top()), toQColor(clBtnHighlight));
        QCOMPARE(image.pixelColor(x, panel.bottom()), toQColor(clBtnShadow));
    }
    for (int y = panel.top(); y < panel.bottom(); ++y) {
        QCOMPARE(image.pixelColor(panel.left(), y), toQColor(clBtnHighlight));
        QCOMPARE(image.pixelColor(panel.right(), y), toQColor(clBtnShadow));
    }
    // The four pixels diagonally inside the corners already show the face, which proves the bevel
    // is one pixel wide.
    for (const QPoint &inside : { QPoint(1, 1), QPoint(519, 1), QPoint(1, 383), QPoint(519, 383) })
        QCOMPARE(image.pixelColor(inside), toQColor(clBtnFace));
}

// The window icon reads "110" above "011": a "0" is a ring, so its middle row crosses two
// strokes, a "1" one.
void TestWindow::windowIconShowsItsDigits()
{
    const QImage icon
        = window->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
    // Any pixel darker than mid-grey counts as ink, so the exact shade of the digits does not
    // matter.
    const auto dark = [&icon](int x, int y) { return qGray(icon.pixel(x, y)) < 128; };
    // Runs of consecutive indices in [from, to) for which test is true.
    const auto runs = [](int from, int to, const auto &test) {
        // Neighbouring hits are joined into pairs of first and last index: hits at 3, 4, 5 and 9
        // give (3, 5) and (9, 9). The function finds the lines of digits, the digits in a line and
        // the strokes in a digit alike.
        QList<std::pair<int, int>> found;
        for (int i = from; i < to; ++i) {
            if (!test(i))
                continue;
            if (!found.isEmpty() && found.last().second == i - 1)
                found.last().second = i;
            else
                found.append({ i, i });
        }
        return found;
    };
    // Left of column 1 and below row 30 lie the edge lines.
    const auto rows = runs(0, 31, [&](int y) {
        // Starts at 1, as the dark line in column 0 would make every row count as inked.
        for (int x = 1; x < 32; ++x)
            if (dark(x, y))
                return true;
        return false;
    });
    QStringList lines;
    // An empty row separates the lines and an empty column the digits, so digits that touched
    // would be read as one.
    for (const auto &[top, bottom] : rows) {
        QString line;
        const int middle = (top + bottom) / 2;
        const auto glyphs = runs(1, 32, [&](int x) {
            for (int y = top; y <= bottom; ++y)
                if (dark(x, y))
                    return true;
            return false;
        });
        for (const auto &[glyphLeft, glyphRight] : glyphs) {
            const auto strokes
                = runs(glyphLeft, glyphRight + 1, [&](int x) { return dark(x, middle); });
            // Any other number of strokes gives a question mark, which fails the comparison and
            // shows in its message which digit was misread.
            line += strokes.size() == 2 ? u'0' : strokes.size() == 1 ? u'1' : u'?';
        }
        lines << line;
    }
    QCOMPARE(lines, (QStringList { QStringLiteral("110"), QStringLiteral("011") }));
}

void TestWindow::placeValuesAndBitCaptionsInTheWindowFont()
{
    for (int p = 0; p < BitCount; ++p) {
        for (QWidget *control : { static_cast<QWidget *>(qt(WeightLabels[p])),
                 static_cast<QWidget *>(qt(BitButtons[p])) }) {
            QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(control->font().pixelSize(), 11);
            QVERIFY(!control->font().bold() && !control->font().italic());
        }
    }
    // Every place value shown is drawn in the window's text colour on the face.
    for (int p = 0; p < BitCount; ++p)
        QTest::mouseClick(qt(BitButtons[p]), Qt::LeftButton);
    const QImage image = WindowFixture::paintedClient(*form);
    for (int p = 0; p < BitCount; ++p) {
        const QRect area = qt(WeightLabels[p])->geometry();
        // Counts the text pixels, since a label that draws nothing would pass the colour check.
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor color = image.pixelColor(x, y);
                if (color == toQColor(clBtnFace))
                    continue;
                // Only the face and the text colour may occur, so smoothed text with blended edge
                // pixels would fail.
                QCOMPARE(color, toQColor(clWindowText));
                ++ink;
            }
        }
        QVERIFY2(ink > 5, "the place value is drawn");
    }
}

// At the widest texts that occur, every readout still ends before its right-hand neighbour.
void TestWindow::widestReadoutsClearTheirNeighbours()
{
    for (int bit = 0; bit < 8; ++bit) // bit 7 last: its value 128 is shown
        WindowFixture::clickBit(bit);
    // All bits on give 255, hexadecimal FF, with 15 for both digits, the longest texts these
    // readouts take. The bit number is one digit in any case, and in the monospaced face a 7 is as
    // wide as the others.
    const QList<std::tuple<TLabel *, QString, TControl *>> readouts {
        { form->lblOutput, QStringLiteral("7"), form->GroupBox1 },
        { form->Label3, QStringLiteral("128"), form->GroupBox1 },
        { form->Label4, QStringLiteral("255"), form->GroupBox1 },
        { form->HexLabel, QStringLiteral("FF"), form->StaticText4 },
        { form->HexLabel0, QStringLiteral("15"), form->StaticText5 },
        { form->HexLabel1, QStringLiteral("15"), form->StaticText12 },
    };
    for (const auto &[label, text, control] : readouts) {
        QCOMPARE(toQString(label->caption()), text);
        const QWidget *readout = qt(label);
        const QWidget *neighbour = qt(control);
        QCOMPARE(readout->parentWidget(), neighbour->parentWidget());
        const QString overlap = WindowFixture::overlap(readout, neighbour);
        QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
    }
}

// The close button ends the program: the event loop returns, with exit code 0.
void TestWindow::closeButtonEndsTheEventLoop()
{
    // A delay of 0 runs the click as soon as the event loop starts. It has to happen inside the
    // loop: a request to quit made before exec() would have no effect, and exec() would then wait
    // for the other timer.
    QTimer::singleShot(
        0, qt(form->BitBtn3), [this] { QTest::mouseClick(qt(form->BitBtn3), Qt::LeftButton); });
    // Should the loop not end by itself, it is ended with another code.
    QTimer::singleShot(10000, window, [] { QCoreApplication::exit(99); });
    // An exit code of 99 means that the time limit ended the loop and not the button.
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestWindow::circlesAreClosedAndEven_data()
{
    QTest::addColumn<qreal>("scale");
    for (qreal scale : { 1.25, 1.5, 1.75, 2.0 })
        QTest::addRow("%.2f", scale) << scale;
}

// At scale factors above one, each ring and each lamp is a closed circle: its black outline is
// symmetric about both axes, and every row and column that crosses it meets the outline on
// both sides, with the figure's fill between and nothing of the background.
void TestWindow::circlesAreClosedAndEven()
{
    QFETCH(qreal, scale);
    // Makes lamp 0 red while the others stay silver, so both fills are examined.
    WindowFixture::clickBit(7);
    // The shapes as the window paints them, each at its place (at a fractional device pixel
    // for most scales), over the panel's colour.
    const QColor panel = qt(form->Panel1)->palette().color(QPalette::Window);
    // The image is measured in device pixels, while rendering works in the window's own units:
    // setting the ratio below makes Qt scale between the two.
    QImage image((window->client()->size() * scale), QImage::Format_RGB32);
    image.fill(panel);
    image.setDevicePixelRatio(scale);
    for (int p = 0; p < BitCount; ++p) {
        // The empty flags leave out the widget's background, so the panel's colour stays wherever
        // the shape itself paints nothing; the check for gaps depends on that. The ring is drawn
        // first, the lamp over it.
        for (TShape *shape : { RingShapes[p], LampShapes[p] })
            qt(shape)->render(&image, qt(shape)->mapTo(window->client(), QPoint()), QRegion(), {});
    }
    image.setDevicePixelRatio(1);

    for (int p = 0; p < BitCount; ++p) {
        for (const TShape *control : { RingShapes[p], LampShapes[p] }) {
            const QWidget *shape = qt(control);
            const QRect circle = toQRect(control->figureBounds());
            const QString which = QStringLiteral("%1 of column %2")
                                      .arg(control == RingShapes[p] ? u"ring" : u"lamp")
                                      .arg(p);
            // The black pixels in the circle's square, in device pixels.
            const QRectF square(shape->mapTo(window->client(), circle.topLeft()), circle.size());
            // Rounded outwards, so no outline pixel is cut off. At scale 1.25 the ring of column
            // 0, 26 units wide at (40, 99), starts at (50, 123.75) and is 32.5 wide, which gives a
            // rectangle 33 wide and 34 high at (50, 123).
            const QRect near
                = QRectF(square.topLeft() * scale, square.size() * scale).toAlignedRect();
            // Grows to the smallest rectangle around the black pixels. The ring's square holds the
            // lamp's outline too, but that lies further in and does not change the result.
            QRect outline;
            for (int y = near.top(); y <= near.bottom(); ++y)
                for (int x = near.left(); x <= near.right(); ++x)
                    if (image.pixelColor(x, y) == toQColor(clBlack))
                        outline |= QRect(x, y, 1, 1);
            // A circle needs a square outline. If no black pixel was found, the rectangle is still
            // empty and its width is 0.
            QVERIFY2(outline.width() == outline.height() && outline.width() > 0,
                qPrintable(which
                    + QStringLiteral(": outline %1 × %2")
                          .arg(outline.width())
                          .arg(outline.height())));
            const auto black
                = [&](int x, int y) { return image.pixelColor(x, y) == toQColor(clBlack); };
            for (int i = 0; i < outline.height(); ++i) {
                for (int j = 0; j < outline.width(); ++j) {
                    const int x = outline.left() + j, y = outline.top() + i;
                    const int mirroredX = outline.right() - j, mirroredY = outline.bottom() - i;
                    // Each pixel is compared with its mirror image left to right, top to bottom
                    // and across the diagonal, where i and j change places. The diagonal works
                    // because the outline is known to be square, and it makes column i of the
                    // outline equal to row i.
                    QVERIFY2(black(x, y) == black(mirroredX, y)
                            && black(x, y) == black(x, mirroredY)
                            && black(x, y) == black(outline.left() + i, outline.top() + j),
                        qPrintable(
                            which + QStringLiteral(": not symmetric at %1,%2").arg(j).arg(i)));
                }
                // Row i: outline, fill, outline; no background inside.
                int first = outline.left(), last = outline.right();
                // Walks inwards from both ends to the outermost black pixels of the row. What lies
                // beyond them is a corner of the square, where the panel may show.
                while (!black(first, outline.top() + i))
                    ++first;
                while (!black(last, outline.top() + i))
                    --last;
                for (int x = first; x <= last; ++x)
                    QVERIFY2(image.pixelColor(x, outline.top() + i) != panel,
                        qPrintable(which
                            + QStringLiteral(": open at %1,%2").arg(x - outline.left()).arg(i)));
            }
        }
    }
}

void TestWindow::paintedStartState()
{
    const QImage image = WindowFixture::paintedClient(*form);
    for (int p = 0; p < BitCount; ++p) {
        // The lamp's radius is 8 pixels and the ring's is 13, so the probe 10 pixels to the right
        // falls between the two edges.
        const QPoint centre = WindowFixture::lampCentre(p);
        QCOMPARE(image.pixelColor(centre), toQColor(clSilver));
        // Between the lamp's edge and the ring's edge, the ring's white.
        QCOMPARE(image.pixelColor(centre + QPoint(10, 0)), toQColor(clWhite));
        // Outside the ring, within the shapes' boxes: the panel shows through.
        QCOMPARE(image.pixelColor(centre + QPoint(-12, -20)), toQColor(clBtnFace));
        // The boxes are 65 pixels high, about 32 above and below the centre, so a probe 20 away is
        // inside the box yet well outside the ring.
        QCOMPARE(image.pixelColor(centre + QPoint(-12, 20)), toQColor(clBtnFace));
        // The place value is hidden but still has its geometry, and that area must show nothing
        // but the panel.
        const QRect weight = qt(WeightLabels[p])->geometry();
        for (int y = weight.top(); y <= weight.bottom(); ++y)
            for (int x = weight.left(); x <= weight.right(); ++x)
                QCOMPARE(image.pixelColor(x, y), toQColor(clBtnFace));
    }
    // The window's own background: silver right of and below Panel1.
    const QSize client = window->client()->size();
    // The probes below at x = 530 and y = 390 lie beyond the panel's 521 × 385 pixels; this makes
    // sure there is window left to look at.
    QVERIFY(client.width() > 521 && client.height() > 385);
    QCOMPARE(image.pixelColor(client.width() - 1, 10), toQColor(clSilver));
    QCOMPARE(image.pixelColor(530, 200), toQColor(clSilver));
    QCOMPARE(image.pixelColor(100, client.height() - 1), toQColor(clSilver));
    QCOMPARE(image.pixelColor(100, 390), toQColor(clSilver));
    QCOMPARE(image.pixelColor(500, 200), toQColor(clBtnFace));

    // Enlarging the window widens the silver strips.
    window->resize(window->size() + QSize(100, 80));
    // The layout may follow a resize with some delay, so the size is polled before the picture is
    // taken.
    QTRY_COMPARE(window->client()->size(), client + QSize(100, 80));
    const QImage larger = WindowFixture::paintedClient(*form);
    QCOMPARE(larger.pixelColor(larger.width() - 1, 10), toQColor(clSilver));
    QCOMPARE(larger.pixelColor(100, larger.height() - 1), toQColor(clSilver));
    QCOMPARE(larger.pixelColor(WindowFixture::lampCentre(0)), toQColor(clSilver));
}

void TestWindow::paintedLampAndPlaceValue()
{
    // Counts the pixels that differ from the panel's face, that is, those the label has drawn.
    const auto countInk = [](const QImage &image, const QRect &area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += image.pixelColor(x, y) != toQColor(clBtnFace);
        return ink;
    };
    for (int p = 0; p < BitCount; ++p) {
        QTest::mouseClick(qt(BitButtons[p]), Qt::LeftButton);
        const QImage on = WindowFixture::paintedClient(*form);
        QCOMPARE(on.pixelColor(WindowFixture::lampCentre(p)), toQColor(clRed));
        QVERIFY2(countInk(on, qt(WeightLabels[p])->geometry()) > 5, "the place value is painted");
        // The second click switches the bit off, and no pixel of the place value may be left
        // behind.
        QTest::mouseClick(qt(BitButtons[p]), Qt::LeftButton);
        const QImage off = WindowFixture::paintedClient(*form);
        QCOMPARE(off.pixelColor(WindowFixture::lampCentre(p)), toQColor(clSilver));
        QCOMPARE(countInk(off, qt(WeightLabels[p])->geometry()), 0);
    }
}

void TestWindow::focusedButtonLooksDefault()
{
    // Looks at the top left pixel of a button in a fresh picture of the window. The position is
    // mapped to the client area, as RESET lies in GroupBox1 and the bit buttons in Panel1.
    const auto corner = [this](QWidget *button) {
        return WindowFixture::paintedClient(*form).pixelColor(
            button->mapTo(window->client(), QPoint(0, 0)));
    };
    // The black frame belongs to the button with the focus; without it the outermost pixel is the
    // light edge of the bevel. A click on another button must move the frame there and take it off
    // RESET.
    QCOMPARE(corner(qt(form->BitBtn2)), toQColor(clBlack));
    QCOMPARE(corner(qt(BitButtons[2])), toQColor(clBtnHighlight));
    QTest::mouseClick(qt(BitButtons[2]), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), qt(BitButtons[2]));
    QCOMPARE(corner(qt(BitButtons[2])), toQColor(clBlack));
    QCOMPARE(corner(qt(form->BitBtn2)), toQColor(clBtnHighlight));
}

void TestWindow::pressedContentMovesDownRight_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("RESET") << QStringLiteral("BitBtn2");
    QTest::newRow("Schließen") << QStringLiteral("BitBtn3");
    // The empty name stands for the bit button, which is taken from BitButtons instead of being
    // looked up by name.
    QTest::newRow("bit 0") << QString();
}

// While a button is held down, its caption and glyph lie one pixel further right and down;
// let go (here by Esc, which clicks nothing), they are back where they were.
void TestWindow::pressedContentMovesDownRight()
{
    QFETCH(QString, name);
    QWidget *button = name.isEmpty() ? qt(BitButtons[7]) : window->findChild<QWidget *>(name);
    QVERIFY(button);
    // Focus comes before the first picture: it changes how a button looks, and the pictures are to
    // differ by the press alone.
    button->setFocus();
    const auto picture
        = [button] { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage released = picture();
    // Space holds the button down without clicking it, since the click would come on release.
    QTest::keyPress(button, Qt::Key_Space);
    const QImage pressed = picture();
    QTest::keyClick(button, Qt::Key_Escape);
    QCOMPARE(picture(), released);

    // Inside the focus rectangle, where only the content is drawn.
    const QRect content = button->rect().adjusted(5, 5, -7, -7);
    int changed = 0;
    for (int y = content.top(); y <= content.bottom(); ++y) {
        for (int x = content.left(); x <= content.right(); ++x) {
            QVERIFY2(pressed.pixel(x + 1, y + 1) == released.pixel(x, y),
                qPrintable(QStringLiteral("%1,%2 pressed is not %3,%4 released")
                               .arg(x + 1)
                               .arg(y + 1)
                               .arg(x)
                               .arg(y)));
            // An empty button would pass the comparison above, so at least one pixel has to differ
            // between the two pictures.
            changed += pressed.pixel(x, y) != released.pixel(x, y);
        }
    }
    QVERIFY2(changed > 0, "the content is drawn");
}

void TestWindow::scrollsWhenSmall()
{
    const QSize designed = window->size();
    // Smaller than the content in both directions, so both scroll bars are needed.
    window->resize(300, 200);
    QTRY_VERIFY(window->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(window->verticalScrollBar()->isVisible());
    // The minimum size keeps the client area as large as Panel1, which makes a small window scroll
    // instead of squeezing its content.
    QCOMPARE(window->client()->minimumSize(), QSize(521, 385));
    window->horizontalScrollBar()->setValue(window->horizontalScrollBar()->maximum());
    window->verticalScrollBar()->setValue(window->verticalScrollBar()->maximum());
    // The content scrolls as a whole; no control moves within its parent.
    QCOMPARE(qt(form->Panel1)->pos(), QPoint(0, 0));
    // Scrolled to the end, the content's far corner must meet the viewport's far corner: nothing
    // is cut off and no empty strip is left.
    QCOMPARE(window->client()->mapTo(window->viewport(), QPoint(521, 385)),
        QPoint(window->viewport()->width(), window->viewport()->height()));
    QCOMPARE(qt(form->StaticText7)->pos(), QPoint(8, 344));

    // Back at the first size everything fits, and both scroll bars must go again.
    window->resize(designed);
    QTRY_VERIFY(!window->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!window->verticalScrollBar()->isVisible());
}

APPLICATION_TEST_MAIN(TestWindow)
#include "tst_window.moc"
