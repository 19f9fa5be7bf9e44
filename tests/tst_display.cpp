// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the built program on a real X display and drives it only from outside: real
// pointer and key events through the XTEST extension (xdotool), and screenshots of the
// screen for what it shows. Run under a virtual display (see CMakeLists.txt).
#include "Colors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

namespace {

// Runs a command to its end, within a few seconds; its output, or a test failure.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        qWarning("%s %s did not finish", qPrintable(program), qPrintable(arguments.join(u' ')));
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The client-area position of a point of the window's layout.
struct Window
{
    QString id;
    QRect geometry; // the client area on the screen

    QPoint at(int x, int y) const { return geometry.topLeft() + QPoint(x, y); }
};

} // namespace

class TestDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void opensAtItsPlace();
    void pointerSwitchesLampAndCClosesWithStatusZero();
    void escapeResets();
    void argumentsChangeNothing_data();
    void argumentsChangeNothing();
    void startsWithoutAnyArgument();

private:
    Window start(const QStringList &arguments = {}, bool withoutArgv = false);
    QImage screenshot(const Window &window) const;
    QColor lamp(const Window &window, int p) const;
    void click(const QPoint &at) const;
    void key(const Window &window, const QString &keys) const;
    void expectExitZero();

    QProcess program;
    QImage baseline;
};

void TestDisplay::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X display (run through CTest, which starts a virtual one)");
    if (runTool(QStringLiteral("xdotool"), { QStringLiteral("version") }).isEmpty())
        QSKIP("needs xdotool");
}

void TestDisplay::cleanup()
{
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

Window TestDisplay::start(const QStringList &arguments, bool withoutArgv)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    // The helper becomes the program, with exactly the argument vector given.
    program.setProgram(QStringLiteral(EXEC_WITH_ARGUMENTS));
    QStringList vector { QStringLiteral(KALVORANZ_EXECUTABLE) };
    if (!withoutArgv)
        vector << QStringLiteral(KALVORANZ_EXECUTABLE) << arguments;
    program.setArguments(vector);
    program.start();
    if (!program.waitForStarted())
        return {};

    Window window;
    const QString pid = QString::number(program.processId());
    for (int attempt = 0; attempt < 100 && window.id.isEmpty(); ++attempt) {
        window.id = runTool(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                pid, QStringLiteral("--name"), QStringLiteral("^Kalvoranz$") })
                        .section(u'\n', 0, 0);
        if (window.id.isEmpty())
            QTest::qWait(50);
    }
    const QString shell = runTool(QStringLiteral("xdotool"),
        { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window.id });
    QHash<QString, int> values;
    for (const QString &line : shell.split(u'\n'))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    window.geometry = QRect(values[QStringLiteral("X")], values[QStringLiteral("Y")],
        values[QStringLiteral("WIDTH")], values[QStringLiteral("HEIGHT")]);
    // Wait until the window has painted its lamps.
    for (int attempt = 0; attempt < 100 && lamp(window, 0) != clSilver; ++attempt)
        QTest::qWait(50);
    return window;
}

QImage TestDisplay::screenshot(const Window &window) const
{
    const QRect area = window.geometry;
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QColor TestDisplay::lamp(const Window &window, int p) const
{
    const QImage image = screenshot(window);
    return image.isNull() ? QColor() : image.pixelColor(53 + 34 * p, 112);
}

void TestDisplay::click(const QPoint &at) const
{
    runTool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1") });
}

void TestDisplay::key(const Window &window, const QString &keys) const
{
    runTool(QStringLiteral("xdotool"),
        { QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id });
    runTool(QStringLiteral("xdotool"), { QStringLiteral("key"), keys });
}

void TestDisplay::expectExitZero()
{
    QVERIFY2(program.waitForFinished(10000), "the program ends");
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
        qPrintable(QStringLiteral("exit status %1, code %2; the program wrote:\n%3")
                       .arg(program.exitStatus())
                       .arg(program.exitCode())
                       .arg(QString::fromLocal8Bit(errors))));
}

void TestDisplay::opensAtItsPlace()
{
    const Window window = start();
    QVERIFY2(!window.id.isEmpty(), "a window titled Kalvoranz appears");
    // No window manager here, so no frame: the classic frame is assumed around the client.
    QCOMPARE(window.geometry, QRect(281, 114, 546 - 8, 428 - 27));
    const QImage image = screenshot(window);
    for (int p = 0; p < 8; ++p)
        QCOMPARE(image.pixelColor(53 + 34 * p, 112), clSilver);
    QCOMPARE(image.pixelColor(530, 200), clSilver);
    baseline = image;
}

void TestDisplay::pointerSwitchesLampAndCClosesWithStatusZero()
{
    const Window window = start();
    QVERIFY(!window.id.isEmpty());
    click(window.at(40 + 34 * 2 + 15, 45 + 12)); // the button "5"
    QTRY_COMPARE(lamp(window, 2), clRed);
    QCOMPARE(lamp(window, 1), clSilver);
    key(window, QStringLiteral("c"));
    expectExitZero();
}

void TestDisplay::escapeResets()
{
    const Window window = start();
    QVERIFY(!window.id.isEmpty());
    for (int p : { 0, 3, 7 })
        click(window.at(40 + 34 * p + 15, 45 + 12));
    QTRY_COMPARE(lamp(window, 7), clRed);
    QCOMPARE(lamp(window, 0), clRed);
    key(window, QStringLiteral("shift+Escape"));
    QTest::qWait(200);
    QCOMPARE(lamp(window, 3), clRed);
    key(window, QStringLiteral("Escape"));
    for (int p = 0; p < 8; ++p)
        QTRY_COMPARE(lamp(window, p), clSilver);
    key(window, QStringLiteral("ctrl+c"));
    QTest::qWait(200);
    QCOMPARE(program.state(), QProcess::Running);
    key(window, QStringLiteral("alt+c"));
    expectExitZero();
}

void TestDisplay::argumentsChangeNothing_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("style") << QStringList { "-style", "fusion" };
    QTest::newRow("style sheet") << QStringList { "-stylesheet", "/nonexistent.qss" };
    QTest::newRow("reverse layout") << QStringList { "-reverse" };
    QTest::newRow("other platform") << QStringList { "-platform", "offscreen" };
    QTest::newRow("geometry") << QStringList { "-geometry", "10x10+0+0", "-qwindowgeometry",
        "10x10+0+0" };
    QTest::newRow("title and font")
        << QStringList { "-qwindowtitle", "X", "-title", "X", "-fn", "fixed" };
    QTest::newRow("help and version") << QStringList { "--help", "--version", "-h" };
    QTest::newRow("very long") << QStringList { QString(100000, u'A') };
    QTest::newRow("thousands") << QStringList(5000, QStringLiteral("-reverse"));
    QTest::newRow("not UTF-8") << QStringList { "\\xff\\xfe\\x80", "-style", "\\xc3\\x28" };
    QTest::newRow("empty strings") << QStringList { "", "", "-style", "" };

    // Random lists of the toolkit's options, their values and arbitrary bytes.
    const QStringList pool { "-style", "windows", "fusion", "-stylesheet", "-platform", "xcb",
        "minimal", "-platformtheme", "gtk3", "-reverse", "-display", ":99", "-session",
        "-widgetcount", "-qmljsdebugger", "-plugin", "-dialogs", "-nograb", "-sync", "-fontengine",
        "--", "-", "%s%n%x", "../../../etc/passwd" };
    QRandomGenerator random(20261215);
    for (int row = 0; row < 6; ++row) {
        QStringList arguments;
        for (int i = random.bounded(1, 12); i > 0; --i) {
            if (random.bounded(4) == 0) {
                QString bytes;
                for (int n = random.bounded(1, 8); n > 0; --n)
                    bytes += QStringLiteral("\\x%1").arg(
                        random.bounded(1, 256), 2, 16, QLatin1Char('0'));
                arguments << bytes;
            } else {
                arguments << pool[random.bounded(pool.size())];
            }
        }
        QTest::addRow("random %d", row) << arguments;
    }
}

void TestDisplay::argumentsChangeNothing()
{
    QFETCH(QStringList, arguments);
    if (baseline.isNull())
        QSKIP("the plain start failed");
    const Window window = start(arguments);
    QVERIFY2(!window.id.isEmpty(), "the window appears");
    QCOMPARE(window.geometry, QRect(281, 114, 538, 401));
    QCOMPARE(screenshot(window), baseline);
    key(window, QStringLiteral("c"));
    expectExitZero();
}

void TestDisplay::startsWithoutAnyArgument()
{
    if (baseline.isNull())
        QSKIP("the plain start failed");
    const Window window = start({}, true);
    QVERIFY2(!window.id.isEmpty(), "the window appears");
    QCOMPARE(screenshot(window), baseline);
    key(window, QStringLiteral("c"));
    expectExitZero();
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
