// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationMain.h"
#include "Colors.h"
#include "FormLoader.h"
#include "Json.h"
#include "QtPeers.h"
#include "TApplication.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

// A small window of the kind the loader builds: fields bound by name, handlers by name.
class TestForm : public TForm
{
public:
    TestForm()
    {
        publish(u"Caption1", Caption1);
        publish(u"First", First);
        publish(u"Second", Second);
        publish(u"Surface", Surface);
        publish(u"Caption2", Caption2);
        publish(u"FormCreate", &TestForm::FormCreate);
        publish(u"FirstClick", &TestForm::FirstClick);
    }

    TLabel *Caption1 = nullptr;
    TButton *First = nullptr;
    TButton *Second = nullptr;
    TPanel *Surface = nullptr;
    TStaticText *Caption2 = nullptr;

    QList<TObject *> clickSenders;
    bool createdBeforeShown = false;

    void FormCreate(TObject *)
    {
        createdBeforeShown = !qt(this)->isVisible() && Caption1 && Second;
    }
    void FirstClick(TObject *Sender) { clickSenders << Sender; }
};

// Second comes before First in the tab order although it is created after it.
const char TestLayout[] = R"({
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

class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void labelSizesToItsText();
    void rightAlignedLabelKeepsItsRightEdge();
    void staticTextHasTwoPixelMargin();
    void graphicControlsLieBeneathWindowedOnes();
    void circleLeavesCornersUnpainted();
    void loaderBindsFieldsHandlersAndTabOrder();
    void escapeNeedsAVisibleCancelButton();
    void layoutThatDoesNotFitStopsTheProgram_data();
    void layoutThatDoesNotFitStopsTheProgram();
    void jsonReader_data();
    void jsonReader();

private:
    static std::unique_ptr<TestForm> loadTestForm();
};

void TestControls::labelSizesToItsText()
{
    QtPanel parent;
    auto *label = new QtLabel(&parent);
    label->setGeometry(30, 40, 16, 5);
    label->setCaption(QStringLiteral("128"));
    QCOMPARE(label->geometry(), QRect(30, 40, 18, 13)); // the window font's classic cell

    // A scalable face: the bitmap face would render 30 px as its 13-px cell.
    QFont larger = label->font();
    larger.setFamily(QStringLiteral("Liberation Serif"));
    larger.setPixelSize(30);
    label->setFont(larger);
    QCOMPARE(label->pos(), QPoint(30, 40));
    QCOMPARE(label->size(), QSize(45, 33)); // three digits of half an em; the face's line
}

void TestControls::rightAlignedLabelKeepsItsRightEdge()
{
    QtPanel parent;
    auto *label = new QtLabel(&parent);
    label->setAlignment(Qt::AlignRight);
    label->setCaption(QStringLiteral("1"));
    label->move(100 - label->width(), 10);
    label->setCaption(QStringLiteral("255"));
    QCOMPARE(label->geometry().right(), 99);
    label->setAlignment(Qt::AlignHCenter);
    label->setCaption(QStringLiteral("7"));
    QCOMPARE(label->x(), 100 - 18); // "255" was three digits of six pixels
}

void TestControls::staticTextHasTwoPixelMargin()
{
    QtPanel parent;
    auto *text = new QtStaticText(&parent);
    text->move(328, 16);
    text->setAlignment(Qt::AlignHCenter);
    text->setCaption(QStringLiteral("Begonnen am:"));
    QCOMPARE(text->geometry(), QRect(328, 16, 73, 17));
    QCOMPARE(text->focusPolicy(), Qt::NoFocus);
}

void TestControls::graphicControlsLieBeneathWindowedOnes()
{
    QtPanel parent;
    parent.resize(60, 60);
    auto *button = new QtButton(&parent);
    button->setGeometry(0, 0, 40, 40);
    auto *under = new QtShape(&parent);
    under->setGeometry(0, 0, 40, 40);
    under->setBrushColor(toQColor(clRed));
    auto *over = new QtShape(&parent);
    over->setGeometry(20, 20, 40, 40);
    over->setBrushColor(toQColor(clNavy));

    const QImage image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(30, 30), toQColor(clBtnFace)); // the button wins
    QCOMPARE(image.pixelColor(45, 45), toQColor(clNavy)); // the later shape wins over the earlier
    QCOMPARE(image.pixelColor(10, 50), toQColor(clBtnFace));

    // Moving a shape to another parent keeps the rule there too.
    auto *moved = new QtShape;
    moved->setParent(&parent);
    QVERIFY(parent.children().indexOf(moved) < parent.children().indexOf(button));
}

void TestControls::circleLeavesCornersUnpainted()
{
    QtPanel parent;
    parent.resize(40, 80);
    auto *shape = new QtShape(&parent);
    QCOMPARE(shape->size(), QSize(TShape::DefaultWidth, TShape::DefaultHeight));
    shape->setGeometry(5, 5, 26, 65);
    shape->setShape(QtShape::Shape::Circle);
    shape->setBrushColor(toQColor(clWhite));
    QCOMPARE(shape->circleRect(), QRect(0, 19, 26, 26));

    const QImage image = parent.grab().toImage();
    const QColor face = toQColor(clBtnFace);
    QCOMPARE(image.pixelColor(5 + 13, 5 + 32), toQColor(clWhite)); // the middle
    QCOMPARE(image.pixelColor(5 + 13, 5 + 19), toQColor(clBlack)); // the outline, top
    QCOMPARE(image.pixelColor(5 + 13, 5 + 44), toQColor(clBlack)); // the outline, bottom
    QCOMPARE(image.pixelColor(5 + 13, 5 + 18), face); // above the circle
    QCOMPARE(image.pixelColor(5, 5 + 19), face); // a corner of its square
}

std::unique_ptr<TestForm> TestControls::loadTestForm()
{
    auto form = std::make_unique<TestForm>();
    FormLoader::load(*form, TestLayout);
    return form;
}

void TestControls::loaderBindsFieldsHandlersAndTabOrder()
{
    std::unique_ptr<TestForm> form = loadTestForm();
    QtForm *window = qt(form.get());
    QVERIFY2(form->createdBeforeShown,
        "the create handler runs once the controls exist, before showing");
    QCOMPARE(window->windowTitle(), QStringLiteral("Probe"));
    QCOMPARE(window->designedBounds(), QRect(10, 20, 300, 200));
    QVERIFY(form->Caption1 && form->First && form->Second && form->Surface);
    QCOMPARE(qt(form->Caption1)->caption(), QStringLiteral("Hallo"));
    QCOMPARE(qt(form->Caption1)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(form->Caption1->alignment(), taCenter);
    QCOMPARE(form->Caption2->alignment(), taRightJustify);
    QCOMPARE(qt(form->First)->parentWidget(), qt(form->Surface));
    QCOMPARE(qt(form->First)->size(), QSize(TButton::DefaultWidth, TButton::DefaultHeight));
    QCOMPARE(qt(form->First)->acceleratorKey(), int(Qt::Key_E));

    QCOMPARE(window->tabStops(), (QList<QWidget *> { qt(form->Second), qt(form->First) }));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), qt(form->Second));

    // The handler named in the layout gets the clicked button as its sender.
    QTest::mouseClick(qt(form->First), Qt::LeftButton);
    QCOMPARE(form->clickSenders, QList<TObject *> { form->First });
    // Its accelerator clicks it from anywhere, with or without Alt.
    QTest::keyClick(qt(form->Second), Qt::Key_E);
    QTest::keyClick(qt(form->Second), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(form->clickSenders.size(), 3);
}

void TestControls::escapeNeedsAVisibleCancelButton()
{
    std::unique_ptr<TestForm> form = loadTestForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(qt(form.get())));
    QSignalSpy firstClicks(qt(form->First), &QAbstractButton::clicked);

    QTest::keyClick(qt(form->Second), Qt::Key_Escape);
    QCOMPARE(firstClicks.count(), 0); // no cancel button yet

    form->First->setCancel(true);
    QTest::keyClick(qt(form->Second), Qt::Key_Escape);
    QCOMPARE(firstClicks.count(), 1);

    form->First->setVisible(false);
    QTest::keyClick(qt(form->Second), Qt::Key_Escape);
    QCOMPARE(firstClicks.count(), 1);
}

void TestControls::layoutThatDoesNotFitStopsTheProgram_data()
{
    QTest::addColumn<QString>("from"); // a piece of the test layout
    QTest::addColumn<QString>("to"); // what it becomes
    QTest::addColumn<QString>("line"); // what the program says

    QTest::newRow("no such field")
        << R"("name": "Caption2")"
        << R"("name": "Caption3")"
        << "Window layout: the window has no field Caption3 for a TStaticText";
    QTest::newRow("field of another kind")
        << R"("kind": "TStaticText")"
        << R"("kind": "TLabel")"
        << "Window layout: the window has no field Caption2 for a TLabel";
    QTest::newRow("no such handler") << R"("onClick": "FirstClick")"
                                     << R"("onClick": "SecondClick")"
                                     << "Window layout: the window has no handler SecondClick";
    QTest::newRow("no such kind") << R"("kind": "TPanel")"
                                  << R"("kind": "TPanal")"
                                  << R"(Window layout: unknown control kind "TPanal")";
    QTest::newRow("no such colour") << R"("clMaroon")"
                                    << R"("clMaron")"
                                    << R"(Window layout: unknown colour "clMaron")";
    QTest::newRow("no such parent") << R"("parent": "Test")"
                                    << R"("parent": "Tset")"
                                    << "Window layout: Surface: unknown parent";
    QTest::newRow("not JSON") << R"("controls": [)"
                              << R"("controls": ()"
                              << "Window layout: unexpected character at offset 215";
}

// A layout that does not fit its window stops the program with one line and status 1, not
// with a crash; the layout is loaded by a second run of this test program.
void TestControls::layoutThatDoesNotFitStopsTheProgram()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, line);
    QString layout = QString::fromUtf8(TestLayout);
    QVERIFY(layout.contains(from));
    layout.replace(from, to);

    QProcess loader;
    loader.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--load"), layout });
    QVERIFY(loader.waitForFinished(60000));
    QCOMPARE(loader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(loader.exitCode(), 1);
    // Its own line comes last; the machine may have said something before (a locale that is
    // not UTF-8, a font cache that cannot be written).
    const QStringList said
        = QString::fromUtf8(loader.readAllStandardError()).trimmed().split(u'\n');
    QCOMPARE(said.last(), line);
}

void TestControls::jsonReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // the name member's text, or the error

    QTest::newRow("escapes") << R"({"name": "a\"b\\c\u00e4\ud83d\ude00"})"
                             << "a\"b\\cä😀";
    QTest::newRow("UTF-8 as it is") << R"({"name": "Binär"})"
                                    << "Binär";
    QTest::newRow("nested") << R"({"x": [1, -2, {"y": [true, false, null]}], "name": ""})"
                            << "";
    QTest::newRow("trailing text") << R"({"name": "a"} x)"
                                   << "text after the document at offset 14";
    QTest::newRow("unterminated") << R"({"name": "a)"
                                  << "unterminated string at offset 11";
    QTest::newRow("fraction") << R"({"left": 1.5})"
                              << "only whole numbers are read at offset 10";
    QTest::newRow("missing colon") << R"({"name" "a"})"
                                   << "':' expected at offset 8";
    QTest::newRow("control character") << "{\"name\": \"a\tb\"}"
                                       << "control character in a string at offset 12";
    QTest::newRow("too deep") << QString(40, u'[') << "nested too deeply at offset 33";
}

void TestControls::jsonReader()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    String error;
    const std::optional<Json> json = Json::parse(text.toStdString(), &error);
    QCOMPARE(toQString(json ? (*json)[u"name"].toString() : error), read);
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TApplication application(argv[0]);
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        TestForm form;
        FormLoader::load(form, argv[2]);
        return 0;
    }
    TestControls test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_controls.moc"
