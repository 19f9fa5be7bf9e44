// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a scaled screen (run with QT_SCALE_FACTOR at 1.25, 1.5, 1.75 and 2): the same
// layout in logical pixels, painted at the screen's resolution, with scalable faces throughout.
#include "WindowFixture.h"

#include "Colors.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMap>
#include <QTest>
#include <QtMath>

class TestHighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Asked of the environment, not of the program: a program that turned scaling off
        // must fail here, not skip.
        const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        if (scale <= 0 || qFuzzyCompare(scale, 1.0))
            QSKIP("needs a scaled screen: QT_SCALE_FACTOR, as CTest sets it");
        QCOMPARE(qApp->devicePixelRatio(), scale);
    }
    void init()
    {
        form = fixture.open();
        window = qt(form.get());
    }
    void cleanup() { form.reset(); }

    void layoutKeepsItsProportions();
    void textsKeepTheClassicWidths();
    void paintedAtTheScreensResolution();

private:
    WindowFixture fixture;
    std::unique_ptr<TForm1> form;
    QtForm *window = nullptr;
};

void TestHighDpi::layoutKeepsItsProportions()
{
    QCOMPARE(qt(form->Panel1)->geometry(), QRect(0, 0, 521, 385));
    QCOMPARE(qt(form->BitBtn2)->geometry(), QRect(24, 24, 177, 25));
    QCOMPARE(qt(form->StaticText8)->pos(), QPoint(328, 16));
    for (int p = 0; p < BitCount; ++p)
        QCOMPARE(qt(LampShapes[p])->geometry(), QRect(45 + 34 * p, 80, 16, 65));
    // The window's own face is scalable here; its texts keep about their classic width.
    QCOMPARE(QFontInfo(qt(form->StaticText8)->font()).family(), QStringLiteral("Liberation Sans"));
    const int width = qt(form->StaticText8)->width();
    QVERIFY2(width > 73 * 3 / 4 && width < 73 * 5 / 4, qPrintable(QString::number(width)));
    // Neighbours still do not touch.
    QVERIFY(qt(form->StaticText10)->geometry().right() < qt(form->StaticText11)->x());
    QVERIFY(qt(form->HexLabel)->geometry().right() < qt(form->StaticText4)->x());
}

// The stand-in of the classic sans-serif face keeps the texts' classic widths scaled, within
// 5 %: a line of German that is 350 pixels wide in the bitmaps at 96 dpi, and a caption of
// the window, 102 pixels wide there.
void TestHighDpi::textsKeepTheClassicWidths()
{
    const qreal scale = window->devicePixelRatioF();
    const QFont font = qt(form->StaticText8)->font();
    const std::pair<QString, int> texts[] = {
        { QStringLiteral("Franz jagt im komplett verwahrlosten Taxi quer durch Bayern: 0123456789"),
            350 },
        { QStringLiteral("Aktueller Arbeitsstand"), 102 },
    };
    for (const auto &[text, classic] : texts) {
        const qreal width = QFontMetricsF(font).horizontalAdvance(text) * scale;
        QVERIFY2(width <= classic * scale * 1.05 && width >= classic * scale * 0.95,
            qPrintable(QStringLiteral("\"%1\": %2 device pixels, classic %3 at scale %4")
                           .arg(text)
                           .arg(width)
                           .arg(classic)
                           .arg(scale)));
    }
}

void TestHighDpi::paintedAtTheScreensResolution()
{
    const qreal scale = window->devicePixelRatioF();
    WindowFixture::clickBit(7);
    const QImage image = WindowFixture::paintedClient(*form);
    const auto device = [scale](QPointF logical) { return (logical * scale).toPoint(); };
    QCOMPARE(image.pixelColor(device(WindowFixture::lampCentre(0))), toQColor(clRed));
    QCOMPARE(image.pixelColor(device(WindowFixture::lampCentre(1))), toQColor(clSilver));

    // The outline of ring and lamp is the scale rounded, in device pixels: on the column
    // through the circle's centre, that many black pixels from its top edge.
    for (const TShape *control : { RingShapes[0], LampShapes[0] }) {
        const QWidget *shape = qt(control);
        const QRect figure = toQRect(control->figureBounds());
        const QRectF circle(
            QPointF(shape->mapTo(window->client(), figure.topLeft())), QSizeF(figure.size()));
        const int x = qFloor(circle.center().x() * scale);
        int top = qFloor(circle.top() * scale) - 1;
        while (
            image.pixelColor(x, top) != toQColor(clBlack) && top < qCeil(circle.bottom() * scale))
            ++top;
        int outline = 0;
        while (image.pixelColor(x, top + outline) == toQColor(clBlack))
            ++outline;
        // The scale rounded, at least one pixel.
        const QMap<qreal, int> thickness { { 1.25, 1 }, { 1.5, 2 }, { 1.75, 2 }, { 2.0, 2 } };
        QVERIFY2(outline == thickness.value(scale),
            qPrintable(QStringLiteral("%1: outline %2 device pixels at scale %3")
                           .arg(control == RingShapes[0] ? u"ring" : u"lamp")
                           .arg(outline)
                           .arg(scale)));
    }
}

APPLICATION_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
