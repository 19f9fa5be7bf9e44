// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the screens that Qt's offscreen platform is given (see CMakeLists.txt).
//   tst_screens fonts        two screens side by side, the right one scaled by two
//   tst_screens place X Y    one screen; the window's outer top left corner must be at X, Y
#include "WindowFixture.h"

#include <QFontInfo>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdio>

namespace {

QStringList checks; // the arguments that say what to check

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        form = fixture.open();
        window = qt(form.get());
    }
    void cleanup() { form.reset(); }

    void fontsFollowTheScreen();
    void opensWhollyOnTheScreen();

private:
    QString family() const { return QFontInfo(qt(form->StaticText8)->font()).family(); }

    WindowFixture fixture;
    std::unique_ptr<TForm1> form;
    QtForm *window = nullptr;
};

// The bitmap face on an unscaled screen, its scalable stand-in on a scaled one, changing
// as the window moves between them; the texts keep about their width on either.
void TestScreens::fontsFollowTheScreen()
{
    QCOMPARE(window->windowHandle()->screen()->name(), QStringLiteral("unscaled"));
    QCOMPARE(family(), QStringLiteral("MS Sans Serif"));
    const int classicWidth = qt(form->StaticText8)->width();

    WindowFixture::moveToScreen(window, QStringLiteral("scaled"), QPoint(281, 114));
    QCOMPARE(family(), QStringLiteral("Liberation Sans"));
    for (const QWidget *text : { static_cast<QWidget *>(qt(form->StaticText8)),
             static_cast<QWidget *>(qt(form->BitBtn2)) })
        QCOMPARE(QFontInfo(text->font()).pixelSize(), 11);
    const int width = qt(form->StaticText8)->width();
    QVERIFY2(width > classicWidth * 3 / 4 && width < classicWidth * 5 / 4,
        qPrintable(QStringLiteral("%1 instead of %2").arg(width).arg(classicWidth)));

    WindowFixture::moveToScreen(window, QStringLiteral("unscaled"), QPoint(281, 114));
    QCOMPARE(family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(qt(form->StaticText8)->width(), classicWidth);
}

void TestScreens::opensWhollyOnTheScreen()
{
    const QPoint expected(checks.value(1).toInt(), checks.value(2).toInt());
    QCOMPARE(window->frameGeometry().topLeft(), expected);
    QCOMPARE(window->frameGeometry().size(), WindowFixture::outerBounds().size());
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TApplication application(argv[0]);
    for (int i = 1; i < argc; ++i)
        checks << QString::fromLocal8Bit(argv[i]);
    // Each run checks one thing, so it runs that test function only.
    char fonts[] = "fontsFollowTheScreen";
    char place[] = "opensWhollyOnTheScreen";
    char *function = checks.value(0) == u"fonts" ? fonts
        : checks.value(0) == u"place"            ? place
                                                 : nullptr;
    if (!function) {
        std::fputs("usage: tst_screens fonts | place X Y\n", stderr);
        return 2;
    }
    char *testArguments[] = { argv[0], function, nullptr };
    TestScreens test;
    return QTest::qExec(&test, 2, testArguments);
}

#include "tst_screens.moc"
