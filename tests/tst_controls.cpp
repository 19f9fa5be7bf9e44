// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationMain.h"
#include "Colors.h"
#include "FormLoader.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TStaticText.h"

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

// A small window of the kind the loader builds: fields bound by name, handlers by name.
class TestForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TLabel *Caption1 MEMBER Caption1)
    Q_PROPERTY(TButton *First MEMBER First)
    Q_PROPERTY(TButton *Second MEMBER Second)
    Q_PROPERTY(TPanel *Surface MEMBER Surface)
    Q_PROPERTY(TStaticText *Caption2 MEMBER Caption2)

public:
    TLabel *Caption1 = nullptr;
    TButton *First = nullptr;
    TButton *Second = nullptr;
    TPanel *Surface = nullptr;
    TStaticText *Caption2 = nullptr;

    QList<QObject *> clickSenders;
    bool createdBeforeShown = false;

    Q_INVOKABLE void FormCreate(QObject *)
    {
        createdBeforeShown = !isVisible() && Caption1 && Second;
    }
    Q_INVOKABLE void FirstClick(QObject *Sender) { clickSenders << Sender; }
};

class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void taskbarName_data();
    void taskbarName();
    void labelSizesToItsText();
    void rightAlignedLabelKeepsItsRightEdge();
    void staticTextHasTwoPixelMargin();
    void graphicControlsLieBeneathWindowedOnes();
    void circleLeavesCornersUnpainted();
    void loaderBindsFieldsHandlersAndTabOrder();
    void escapeNeedsAVisibleCancelButton();

private:
    static std::unique_ptr<TestForm> loadTestForm();
};

void TestControls::taskbarName_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("name");

    QTest::newRow("installed") << "/usr/bin/kalvoranz"
                               << "kalvoranz";
    QTest::newRow("upper case") << "/opt/tools/KALVORANZ.EXE"
                                << "Kalvoranz";
    QTest::newRow("rest lowered") << "kAlVoRaNz"
                                  << "kalvoranz";
    QTest::newRow("cut at the first full stop") << "/tmp/Byte.Trainer.bin"
                                                << "Byte";
    QTest::newRow("umlaut") << "/x/ÄBC.Ü"
                            << "Äbc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestControls::taskbarName()
{
    QFETCH(QString, programFile);
    QFETCH(QString, name);
    QCOMPARE(TApplication::taskbarName(programFile), name);
}

void TestControls::labelSizesToItsText()
{
    TPanel parent;
    auto *label = new TLabel(&parent);
    label->setGeometry(30, 40, 16, 5);
    label->setCaption(QStringLiteral("128"));
    const QFontMetrics metrics = label->fontMetrics();
    QCOMPARE(label->geometry(),
        QRect(30, 40, metrics.horizontalAdvance(QStringLiteral("128")), metrics.height()));
    QCOMPARE(label->size(), QSize(18, 13)); // the window font's classic cell

    // A scalable face: the bitmap face would render 30 px as its 13-px cell.
    QFont larger = label->font();
    larger.setFamily(QStringLiteral("Times New Roman"));
    larger.setPixelSize(30);
    label->setFont(larger);
    QCOMPARE(label->pos(), QPoint(30, 40));
    QCOMPARE(label->size(),
        QSize(QFontMetrics(larger).horizontalAdvance(QStringLiteral("128")),
            QFontMetrics(larger).height()));
    QVERIFY2(label->height() > 30, "the label grew with its font");
}

void TestControls::rightAlignedLabelKeepsItsRightEdge()
{
    TPanel parent;
    auto *label = new TLabel(&parent);
    label->setAlignment(Qt::AlignRight);
    label->setCaption(QStringLiteral("1"));
    label->move(100 - label->width(), 10);
    label->setCaption(QStringLiteral("255"));
    QCOMPARE(label->geometry().right(), 99);
    label->setAlignment(Qt::AlignHCenter);
    label->setCaption(QStringLiteral("7"));
    QCOMPARE(label->x(), 100 - label->fontMetrics().horizontalAdvance(QStringLiteral("255")));
}

void TestControls::staticTextHasTwoPixelMargin()
{
    TPanel parent;
    auto *text = new TStaticText(&parent);
    text->move(328, 16);
    text->setAlignment(Qt::AlignHCenter);
    text->setCaption(QStringLiteral("Begonnen am:"));
    QCOMPARE(text->geometry(), QRect(328, 16, 73, 17));
    QCOMPARE(text->focusPolicy(), Qt::NoFocus);
}

void TestControls::graphicControlsLieBeneathWindowedOnes()
{
    TPanel parent;
    parent.resize(60, 60);
    auto *button = new TButton(&parent);
    button->setGeometry(0, 0, 40, 40);
    auto *under = new TShape(&parent);
    under->setGeometry(0, 0, 40, 40);
    under->setBrushColor(clRed);
    auto *over = new TShape(&parent);
    over->setGeometry(20, 20, 40, 40);
    over->setBrushColor(clNavy);

    const QImage image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(30, 30), clBtnFace); // the button wins
    QCOMPARE(image.pixelColor(45, 45), clNavy); // the later shape wins over the earlier
    QCOMPARE(image.pixelColor(10, 50), clBtnFace);

    // Moving a shape to another parent keeps the rule there too.
    auto *moved = new TShape;
    moved->setParent(&parent);
    QVERIFY(parent.children().indexOf(moved) < parent.children().indexOf(button));
}

void TestControls::circleLeavesCornersUnpainted()
{
    TPanel parent;
    parent.resize(40, 80);
    auto *shape = new TShape(&parent);
    QCOMPARE(shape->size(), QSize(TShape::DefaultWidth, TShape::DefaultHeight));
    shape->setGeometry(5, 5, 26, 65);
    shape->setShape(TShape::Shape::Circle);
    shape->setBrushColor(clWhite);
    QCOMPARE(shape->circleRect(), QRect(0, 19, 26, 26));

    const QImage image = parent.grab().toImage();
    const QColor face = clBtnFace;
    QCOMPARE(image.pixelColor(5 + 13, 5 + 32), clWhite); // the middle
    QCOMPARE(image.pixelColor(5 + 13, 5 + 19), clBlack); // the outline, top
    QCOMPARE(image.pixelColor(5 + 13, 5 + 44), clBlack); // the outline, bottom
    QCOMPARE(image.pixelColor(5 + 13, 5 + 18), face); // above the circle
    QCOMPARE(image.pixelColor(5, 5 + 19), face); // a corner of its square
}

std::unique_ptr<TestForm> TestControls::loadTestForm()
{
    // Second comes before First in the tab order although it is created after it.
    static const char layout[] = R"({
        "name": "Test", "caption": "Probe", "left": 10, "top": 20, "width": 300, "height": 200,
        "color": "clBtnFace", "font": {"name": "MS Sans Serif", "height": 11},
        "onCreate": "FormCreate",
        "controls": [
            {"name": "Surface", "kind": "TPanel", "parent": "Test", "left": 0, "top": 0, "width": 200, "height": 100, "tabOrder": 0},
            {"name": "Caption1", "kind": "TLabel", "parent": "Surface", "left": 5, "top": 6, "caption": "Hallo",
             "font": {"name": "Courier New", "height": 19, "style": ["bold"], "color": "clMaroon"}, "alignment": "taCenter"},
            {"name": "Caption2", "kind": "TStaticText", "parent": "Surface", "left": 5, "top": 70, "caption": "Welt",
             "alignment": "taRightJustify"},
            {"name": "First", "kind": "TButton", "parent": "Surface", "left": 10, "top": 40, "caption": "&Eins",
             "tabOrder": 2, "onClick": "FirstClick"},
            {"name": "Second", "kind": "TButton", "parent": "Surface", "left": 90, "top": 40, "caption": "Zwei",
             "tabOrder": 1}
        ]})";
    QTemporaryFile file;
    if (!file.open() || file.write(layout) < 0 || !file.flush())
        return {};
    auto form = std::make_unique<TestForm>();
    FormLoader::load(form.get(), file.fileName());
    return form;
}

void TestControls::loaderBindsFieldsHandlersAndTabOrder()
{
    std::unique_ptr<TestForm> form = loadTestForm();
    QVERIFY(form);
    QVERIFY2(form->createdBeforeShown,
        "the create handler runs once the controls exist, before showing");
    QCOMPARE(form->windowTitle(), QStringLiteral("Probe"));
    QCOMPARE(form->designedBounds(), QRect(10, 20, 300, 200));
    QVERIFY(form->Caption1 && form->First && form->Second && form->Surface);
    QCOMPARE(form->Caption1->caption(), QStringLiteral("Hallo"));
    QCOMPARE(form->Caption1->palette().color(QPalette::WindowText), clMaroon);
    QCOMPARE(form->Caption1->alignment(), Qt::AlignHCenter);
    QCOMPARE(form->Caption2->alignment(), Qt::AlignRight);
    QCOMPARE(form->First->parentWidget(), form->Surface);
    QCOMPARE(form->First->size(), QSize(TButton::DefaultWidth, TButton::DefaultHeight));
    QCOMPARE(form->First->acceleratorKey(), int(Qt::Key_E));

    QCOMPARE(form->tabStops(), (QList<QWidget *> { form->Second, form->First }));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->Second);

    // The handler named in the layout gets the clicked button as its sender.
    QTest::mouseClick(form->First, Qt::LeftButton);
    QCOMPARE(form->clickSenders, QList<QObject *> { form->First });
    // Its accelerator clicks it from anywhere, with or without Alt.
    QTest::keyClick(form->Second, Qt::Key_E);
    QTest::keyClick(form->Second, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(form->clickSenders.size(), 3);
}

void TestControls::escapeNeedsAVisibleCancelButton()
{
    std::unique_ptr<TestForm> form = loadTestForm();
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QSignalSpy firstClicks(form->First, &QAbstractButton::clicked);

    QTest::keyClick(form->Second, Qt::Key_Escape);
    QCOMPARE(firstClicks.count(), 0); // no cancel button yet

    form->First->setCancel(true);
    QTest::keyClick(form->Second, Qt::Key_Escape);
    QCOMPARE(firstClicks.count(), 1);

    form->First->hide();
    QTest::keyClick(form->Second, Qt::Key_Escape);
    QCOMPARE(firstClicks.count(), 1);
}

APPLICATION_TEST_MAIN(TestControls)
#include "tst_controls.moc"
