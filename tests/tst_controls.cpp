// SPDX-License-Identifier: GPL-3.0-or-later
// The controls as Qt shows them: sizes in Qt's fonts, stacking, painting, and the window the
// layout gives. What the controls do is tested on every back end (tests/portable).
#include "ApplicationMain.h"
#include "Colors.h"
#include "FormLoader.h"
#include "QtWidgets.h"
#include "TApplication.h"
#include "TButton.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TStaticText.h"

#include <QTest>

class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelSizesToItsText();
    void rightAlignedLabelKeepsItsRightEdge();
    void staticTextHasTwoPixelMargin();
    void graphicControlsLieBeneathWindowedOnes();
    void circleLeavesCornersUnpainted();
    void windowTakesItsTitleAndBounds();
};

void TestControls::labelSizesToItsText()
{
    TPanel parent(nullptr);
    auto *label = new TLabel(&parent);
    label->setParent(&parent);
    label->setBounds(30, 40, 16, 5);
    label->setCaption(u"128");
    QCOMPARE(qt(label)->geometry(), QRect(30, 40, 18, 13)); // the window font's classic cell

    // A scalable face: the bitmap face would render 30 px as its 13-px cell.
    label->setFont({ u"Times New Roman", 30, false, false, clWindowText });
    QCOMPARE(qt(label)->pos(), QPoint(30, 40));
    QCOMPARE(qt(label)->size(), QSize(45, 33)); // three digits of half an em; the face's line
}

void TestControls::rightAlignedLabelKeepsItsRightEdge()
{
    TPanel parent(nullptr);
    auto *label = new TLabel(&parent);
    label->setParent(&parent);
    label->setAlignment(taRightJustify);
    label->setCaption(u"1");
    label->setBounds(100 - label->width(), 10, label->width(), label->height());
    label->setCaption(u"255");
    QCOMPARE(qt(label)->geometry().right(), 99);
    label->setAlignment(taCenter);
    label->setCaption(u"7");
    QCOMPARE(qt(label)->x(), 100 - 18); // "255" was three digits of six pixels
}

void TestControls::staticTextHasTwoPixelMargin()
{
    TPanel parent(nullptr);
    auto *text = new TStaticText(&parent);
    text->setParent(&parent);
    text->setBounds(328, 16, 0, 0);
    text->setAlignment(taCenter);
    text->setCaption(u"Begonnen am:");
    QCOMPARE(qt(text)->geometry(), QRect(328, 16, 73, 17));
    QCOMPARE(qt(text)->focusPolicy(), Qt::NoFocus);
}

void TestControls::graphicControlsLieBeneathWindowedOnes()
{
    TPanel parent(nullptr);
    parent.setBounds(0, 0, 60, 60);
    auto *button = new TButton(&parent);
    button->setParent(&parent);
    button->setBounds(0, 0, 40, 40);
    auto *under = new TShape(&parent);
    under->setParent(&parent);
    under->setBounds(0, 0, 40, 40);
    under->setBrushColor(clRed);
    auto *over = new TShape(&parent);
    over->setParent(&parent);
    over->setBounds(20, 20, 40, 40);
    over->setBrushColor(clNavy);

    const QImage image = qt(&parent)->grab().toImage();
    QCOMPARE(image.pixelColor(30, 30), toQColor(clBtnFace)); // the button wins
    QCOMPARE(image.pixelColor(45, 45), toQColor(clNavy)); // the later shape wins over the earlier
    QCOMPARE(image.pixelColor(10, 50), toQColor(clBtnFace));

    // A shape given its parent later keeps the rule too.
    auto *moved = new TShape(&parent);
    moved->setParent(&parent);
    const QObjectList children = qt(&parent)->children();
    QVERIFY(children.indexOf(qt(moved)) < children.indexOf(qt(button)));
}

void TestControls::circleLeavesCornersUnpainted()
{
    TPanel parent(nullptr);
    parent.setBounds(0, 0, 40, 80);
    auto *shape = new TShape(&parent);
    shape->setParent(&parent);
    QCOMPARE(qt(shape)->size(), QSize(TShape::DefaultWidth, TShape::DefaultHeight));
    shape->setBounds(5, 5, 26, 65);
    shape->setShape(stCircle);
    shape->setBrushColor(clWhite);
    QCOMPARE(toQRect(shape->figureBounds()), QRect(0, 19, 26, 26));

    const QImage image = qt(&parent)->grab().toImage();
    const QColor face = toQColor(clBtnFace);
    QCOMPARE(image.pixelColor(5 + 13, 5 + 32), toQColor(clWhite)); // the middle
    QCOMPARE(image.pixelColor(5 + 13, 5 + 19), toQColor(clBlack)); // the outline, top
    QCOMPARE(image.pixelColor(5 + 13, 5 + 44), toQColor(clBlack)); // the outline, bottom
    QCOMPARE(image.pixelColor(5 + 13, 5 + 18), face); // above the circle
    QCOMPARE(image.pixelColor(5, 5 + 19), face); // a corner of its square
}

// The layout's window: its title, and the outer bounds it opens at.
void TestControls::windowTakesItsTitleAndBounds()
{
    TForm form;
    FormLoader::load(form, R"({"name": "Test", "caption": "Probe", "left": 10, "top": 20,
        "width": 300, "height": 200, "color": "clBtnFace",
        "font": {"name": "MS Sans Serif", "height": 11}, "controls": []})");
    QCOMPARE(qt(&form)->windowTitle(), QStringLiteral("Probe"));
    QCOMPARE(qt(&form)->designedBounds(), QRect(10, 20, 300, 200));
}

APPLICATION_TEST_MAIN(TestControls)
#include "tst_controls.moc"
