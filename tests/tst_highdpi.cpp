// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen scaled by two (run with QT_SCALE_FACTOR=2): the same layout in
// logical pixels, painted at twice the resolution, with scalable faces throughout.
#include "WindowFixture.h"

#include "Colors.h"

#include <QFontInfo>
#include <QTest>

class TestHighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!qFuzzyCompare(qApp->devicePixelRatio(), 2.0))
            QSKIP("needs QT_SCALE_FACTOR=2, as CTest sets it");
    }
    void init() { form = fixture.open(); }
    void cleanup() { form.reset(); }

    void layoutKeepsItsProportions();
    void paintedAtTwiceTheResolution();

private:
    WindowFixture fixture;
    std::unique_ptr<TForm1> form;
};

void TestHighDpi::layoutKeepsItsProportions()
{
    QCOMPARE(form->Panel1->geometry(), QRect(0, 0, 521, 385));
    QCOMPARE(form->BitBtn2->geometry(), QRect(24, 24, 177, 25));
    QCOMPARE(form->StaticText8->pos(), QPoint(328, 16));
    for (int p = 0; p < BitCount; ++p)
        QCOMPARE(LampShapes[p]->geometry(), QRect(45 + 34 * p, 80, 16, 65));
    // The window's own face is scalable here; its texts keep about their classic width.
    QCOMPARE(QFontInfo(form->StaticText8->font()).family(), QStringLiteral("Liberation Sans"));
    const int width = form->StaticText8->width();
    QVERIFY2(width > 73 * 3 / 4 && width < 73 * 5 / 4, qPrintable(QString::number(width)));
    // Neighbours still do not touch.
    QVERIFY(form->StaticText10->geometry().right() < form->StaticText11->x());
    QVERIFY(form->HexLabel->geometry().right() < form->StaticText4->x());
}

void TestHighDpi::paintedAtTwiceTheResolution()
{
    WindowFixture::clickBit(7);
    const QImage image = WindowFixture::paintedClient(*form);
    QCOMPARE(image.size(), form->client()->size() * 2);
    QCOMPARE(image.pixelColor(WindowFixture::lampCentre(0) * 2), clRed);
    QCOMPARE(image.pixelColor(WindowFixture::lampCentre(1) * 2), clSilver);
    // The lamp's outline is one device pixel: black at the edge, red just inside.
    const QPoint top = QPoint(53, 104) * 2;
    QCOMPARE(image.pixelColor(top), clBlack);
    QCOMPARE(image.pixelColor(top + QPoint(0, 3)), clRed);
}

TRAINER_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
