// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the built program on a real X display and drives it only from outside: real
// pointer and key events through the XTEST extension (xdotool), and screenshots of the
// screen for what it shows. Run under a virtual display (see CMakeLists.txt).
#include "Colors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// This process's environment changed by a list of NAME=VALUE to set and NAME to remove.
QProcessEnvironment environmentWith(const QStringList &changes)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &change : changes) {
        if (change.contains(u'='))
            variables.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
        else
            variables.remove(change);
    }
    return variables;
}

// How long any single wait may take. Waits end as soon as what they wait for is there, so
// this only bounds a failure; a sanitizer build on a busy machine may need seconds.
constexpr int Deadline = 60000; // ms

struct ToolRun
{
    bool succeeded = false;
    QString output;
    QString error;
};

// Runs an X tool to its end. A window that goes away while the tool looks at it (any window
// of the display) is a race of the tool, not a fault of the program: the tool runs again.
ToolRun runTool(const QStringList &command)
{
    ToolRun run;
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess process;
        process.start(command.first(), command.mid(1));
        if (!process.waitForFinished(Deadline)) {
            process.kill();
            process.waitForFinished();
            run.error = QStringLiteral("did not finish within %1 s").arg(Deadline / 1000);
            return run;
        }
        run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        run.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!run.error.contains(u"BadWindow"))
            break;
    }
    return run;
}

// The client-area position of a point of the window's layout.
struct Window
{
    QString id;
    QRect geometry; // the client area on the screen

    QPoint at(int x, int y) const { return geometry.topLeft() + QPoint(x, y); }
};

// With KALVORANZ_RENEW_REFERENCES=1 the reference pictures are written anew from what the
// program shows; the test then fails all the same, so that a renewal never passes unnoticed.
bool renewingReferences()
{
    return qEnvironmentVariable("KALVORANZ_RENEW_REFERENCES") == u"1";
}

// A helper that failed has recorded why; the test function ends there.
#define REQUIRE(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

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
    void escapeDuringAPressResets();
    void withoutADisplayItSaysSo_data();
    void withoutADisplayItSaysSo();
    void runtimeFolder_data();
    void runtimeFolder();
    void argumentsChangeNothing_data();
    void argumentsChangeNothing();
    void startsWithoutAnyArgument();
    void looksLikeItsReferencePictures();

private:
    // Starts the program and waits for its painted window. environment: variables changed
    // for it, NAME=VALUE, or NAME alone to remove one.
    void start(Window &window, const QStringList &arguments = {}, bool withoutArgv = false,
        const QStringList &environment = {});
    void tool(const QStringList &command, QString *output = nullptr) const;
    QImage screenshot(const Window &window) const;
    QColor lamp(const Window &window, int p) const;
    void switchBit(const Window &window, int p, const QColor &lampAfter) const;
    void key(const Window &window, const QString &keys) const;
    void xdotool(const QStringList &arguments) const;
    void expectExitZero();
    void compareWithReference(const QImage &image, const QString &name) const;

    QProcess program;
    QImage baseline;
};

void TestDisplay::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X display (run through CTest, which starts a virtual one)");
    if (!runTool({ QStringLiteral("xdotool"), QStringLiteral("version") }).succeeded)
        QSKIP("needs xdotool");
}

void TestDisplay::cleanup()
{
    // A test that failed midway may have left a key or the pointer's button held down.
    runTool({ QStringLiteral("xdotool"), QStringLiteral("keyup"), QStringLiteral("space"),
        QStringLiteral("mouseup"), QStringLiteral("1") });
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

void TestDisplay::tool(const QStringList &command, QString *output) const
{
    const ToolRun run = runTool(command);
    QVERIFY2(
        run.succeeded, qPrintable(command.join(u' ') + QStringLiteral(" failed: ") + run.error));
    if (output)
        *output = run.output;
}

void TestDisplay::start(
    Window &window, const QStringList &arguments, bool withoutArgv, const QStringList &environment)
{
    program.setProcessEnvironment(
        environmentWith(QStringList { QStringLiteral("QT_QPA_PLATFORM") } + environment));
    // The helper becomes the program, with exactly the argument vector given.
    program.setProgram(QStringLiteral(EXEC_WITH_ARGUMENTS));
    QStringList vector { QStringLiteral(KALVORANZ_EXECUTABLE) };
    if (!withoutArgv)
        vector << QStringLiteral(KALVORANZ_EXECUTABLE) << arguments;
    program.setArguments(vector);
    program.start();
    QVERIFY2(program.waitForStarted(Deadline), "the program starts");

    // --all: by default a window that meets any one condition is found, so the window of
    // the previous run, still going away, would do.
    const QStringList search { QStringLiteral("xdotool"), QStringLiteral("search"),
        QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
        QString::number(program.processId()), QStringLiteral("--name"),
        QStringLiteral("^Kalvoranz$") };
    QDeadlineTimer deadline(Deadline);
    while (window.id.isEmpty()) {
        // Not QVERIFY2, which would read the program's output every time round.
        if (program.state() != QProcess::Running)
            QFAIL(qPrintable(QStringLiteral("the program ended before its window appeared:\n")
                + QString::fromLocal8Bit(program.readAllStandardError())));
        QVERIFY2(!deadline.hasExpired(), "timed out waiting for the window Kalvoranz");
        // Nothing found is an empty output; only a real failure has something to say.
        const ToolRun run = runTool(search);
        QVERIFY2(run.succeeded || run.error.isEmpty(), qPrintable(run.error));
        window.id = run.output.section(u'\n', 0, 0);
        if (window.id.isEmpty())
            QTest::qWait(50);
    }
    QString shell;
    tool({ QStringLiteral("xdotool"), QStringLiteral("getwindowgeometry"),
             QStringLiteral("--shell"), window.id },
        &shell);
    QHash<QString, int> values;
    for (const QString &line : shell.split(u'\n'))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    window.geometry = QRect(values[QStringLiteral("X")], values[QStringLiteral("Y")],
        values[QStringLiteral("WIDTH")], values[QStringLiteral("HEIGHT")]);
    QTRY_VERIFY2_WITH_TIMEOUT(lamp(window, 0) == clSilver, "the window is painted", Deadline);
}

QImage TestDisplay::screenshot(const Window &window) const
{
    const QRect area = window.geometry;
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The colour of the lamp of column p; invalid where its white ring is not around it (the
// window not yet painted, or not where it was looked for).
QColor TestDisplay::lamp(const Window &window, int p) const
{
    const QImage image = screenshot(window);
    const QPoint centre(53 + 34 * p, 112);
    if (image.isNull() || image.pixelColor(centre - QPoint(0, 10)) != clWhite)
        return {};
    return image.pixelColor(centre);
}

// Clicks the bit button of column p and waits until its lamp shows the new state.
void TestDisplay::switchBit(const Window &window, int p, const QColor &lampAfter) const
{
    const QPoint at = window.at(40 + 34 * p + 15, 45 + 12);
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    REQUIRE(tool({ QStringLiteral("xdotool"), QStringLiteral("mousemove"), QString::number(at.x()),
        QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1") }));
    QTRY_COMPARE_WITH_TIMEOUT(lamp(window, p), lampAfter, Deadline);
}

void TestDisplay::key(const Window &window, const QString &keys) const
{
    REQUIRE(tool({ QStringLiteral("xdotool"), QStringLiteral("windowfocus"),
        QStringLiteral("--sync"), window.id }));
    tool({ QStringLiteral("xdotool"), QStringLiteral("key"), keys });
}

void TestDisplay::xdotool(const QStringList &arguments) const
{
    tool(QStringList { QStringLiteral("xdotool") } + arguments);
}

void TestDisplay::expectExitZero()
{
    QVERIFY2(program.waitForFinished(Deadline), "the program ends");
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
        qPrintable(QStringLiteral("exit status %1, code %2; the program wrote:\n%3")
                       .arg(program.exitStatus())
                       .arg(program.exitCode())
                       .arg(errors)));
    // A normal run says nothing.
    QCOMPARE(errors, QString());
}

void TestDisplay::opensAtItsPlace()
{
    Window window;
    REQUIRE(start(window));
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
    Window window;
    REQUIRE(start(window));
    REQUIRE(switchBit(window, 2, clRed)); // the button "5"
    QCOMPARE(lamp(window, 1), clSilver);
    REQUIRE(key(window, QStringLiteral("c")));
    expectExitZero();
}

void TestDisplay::escapeResets()
{
    Window window;
    REQUIRE(start(window));
    for (int p : { 0, 3, 7 })
        REQUIRE(switchBit(window, p, clRed));
    // Input is handled in the order it comes: once the click after a key is drawn, the key
    // has had whatever effect it will have.
    REQUIRE(key(window, QStringLiteral("shift+Escape")));
    REQUIRE(switchBit(window, 5, clRed));
    for (int p : { 0, 3, 7 })
        QCOMPARE(lamp(window, p), clRed);
    REQUIRE(key(window, QStringLiteral("Escape")));
    for (int p = 0; p < 8; ++p)
        QTRY_COMPARE_WITH_TIMEOUT(lamp(window, p), clSilver, Deadline);
    REQUIRE(key(window, QStringLiteral("ctrl+c")));
    REQUIRE(switchBit(window, 5, clRed));
    QCOMPARE(program.state(), QProcess::Running);
    REQUIRE(key(window, QStringLiteral("alt+c")));
    expectExitZero();
}

// Esc while a bit button is held down, by the pointer or by Space: the press ends without
// a click, and RESET runs.
void TestDisplay::escapeDuringAPressResets()
{
    Window window;
    REQUIRE(start(window));
    for (int p : { 3, 5 })
        REQUIRE(switchBit(window, p, clRed));

    // The pointer holds the button "7" down, moves on it, and is let go after Esc.
    const QPoint button = window.at(40 + 15, 45 + 12);
    REQUIRE(xdotool({ QStringLiteral("mousemove"), QString::number(button.x()),
        QString::number(button.y()), QStringLiteral("mousedown"), QStringLiteral("1") }));
    REQUIRE(key(window, QStringLiteral("Escape")));
    for (int p : { 3, 5 })
        QTRY_COMPARE_WITH_TIMEOUT(lamp(window, p), clSilver, Deadline);
    REQUIRE(xdotool({ QStringLiteral("mousemove"), QString::number(button.x() + 3),
        QString::number(button.y() + 2), QStringLiteral("mouseup"), QStringLiteral("1") }));
    REQUIRE(switchBit(window, 7, clRed));
    QCOMPARE(lamp(window, 0), clSilver);

    // Space holds the button "6" down (the click that focuses it switches bit 6 on).
    REQUIRE(switchBit(window, 1, clRed));
    REQUIRE(xdotool({ QStringLiteral("keydown"), QStringLiteral("space") }));
    REQUIRE(key(window, QStringLiteral("Escape")));
    for (int p : { 1, 7 })
        QTRY_COMPARE_WITH_TIMEOUT(lamp(window, p), clSilver, Deadline);
    REQUIRE(xdotool({ QStringLiteral("keyup"), QStringLiteral("space") }));
    REQUIRE(switchBit(window, 7, clRed));
    QCOMPARE(lamp(window, 1), clSilver);
}

void TestDisplay::withoutADisplayItSaysSo_data()
{
    // A display number that no server has taken.
    int unused = 900;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
        ++unused;
    const QString x11 = QStringLiteral(":%1").arg(unused);
    const QString working = qEnvironmentVariable("DISPLAY");
    // Only what Qt can do about Wayland differs where its Wayland plug-in is installed.
    const bool waylandInstalled = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
        + QStringLiteral("/platforms/libqwayland-generic.so"));
    const QString prefix = QStringLiteral("kalvoranz: no display could be opened: ");

    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("line");
    QTest::newRow("X display without a server")
        << QStringList { QStringLiteral("DISPLAY=") + x11 }
        << prefix + QStringLiteral("the X display \"%1\" does not answer").arg(x11);
    QTest::newRow("Wayland session without a compositor and without X")
        << QStringList { QStringLiteral("XDG_SESSION_TYPE=wayland"),
               QStringLiteral("WAYLAND_DISPLAY=wayland-kalvoranz") }
        << prefix
            + QStringLiteral("no X display is set (DISPLAY is empty), and the Wayland display "
                             "\"wayland-kalvoranz\" ")
            + (waylandInstalled ? QStringLiteral("does not answer")
                                : QStringLiteral("needs Qt's Wayland platform plug-in (package "
                                                 "qt6-wayland)"));
    // The X display works here; the line must not blame it.
    QTest::newRow("QT_QPA_PLATFORM names a platform Qt does not have")
        << QStringList { QStringLiteral("DISPLAY=") + working,
               QStringLiteral("QT_QPA_PLATFORM=bogus") }
        << prefix
            + QStringLiteral("the platform \"bogus\" that QT_QPA_PLATFORM names is not installed");
    QTest::newRow("QT_QPA_PLATFORM names Wayland, without a compositor")
        << QStringList { QStringLiteral("DISPLAY=") + working,
               QStringLiteral("QT_QPA_PLATFORM=wayland") }
        << prefix
            + (waylandInstalled
                    ? QStringLiteral("QT_QPA_PLATFORM names \"wayland\", and the Wayland display "
                                     "\"wayland-0\" does not answer")
                    : QStringLiteral("the platform \"wayland\" that QT_QPA_PLATFORM names needs "
                                     "Qt's Wayland platform plug-in (package qt6-wayland)"));
}

// Where no display can be opened, one line says which one was asked for and why it failed,
// and the program ends with status 1 instead of aborting.
void TestDisplay::withoutADisplayItSaysSo()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, line);
    QProcessEnvironment variables = environmentWith(
        QStringList { QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
            QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("XDG_SESSION_TYPE") }
        + environment);
    // A runtime folder of its own, so that no compositor of this machine answers.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(variables);
    program.start(QStringLiteral(KALVORANZ_EXECUTABLE), {});
    QVERIFY2(program.waitForFinished(Deadline), "the program ends");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), line + u'\n');
}

void TestDisplay::runtimeFolder_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("errors");
    // A root shell, su or ssh: nothing is wrong for this program, so it says nothing.
    QTest::newRow("none set") << false << QString();
    // A fault of the session, which Qt reports, is not hidden.
    QTest::newRow("open to others")
        << true
        << QStringLiteral("QStandardPaths: wrong permissions on runtime "
                          "directory %1, 0755 instead of 0700\n");
}

void TestDisplay::runtimeFolder()
{
    QFETCH(bool, set);
    QFETCH(QString, errors);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::setPermissions(folder.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther));
    Window window;
    REQUIRE(start(window, {}, false,
        { set ? QStringLiteral("XDG_RUNTIME_DIR=") + folder.path()
              : QStringLiteral("XDG_RUNTIME_DIR") }));
    REQUIRE(key(window, QStringLiteral("c")));
    QVERIFY2(program.waitForFinished(Deadline), "the program ends");
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
        set ? errors.arg(folder.path()) : errors);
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
        QFAIL("the plain start failed, so there is nothing to compare with");
    Window window;
    REQUIRE(start(window, arguments));
    QCOMPARE(window.geometry, QRect(281, 114, 538, 401));
    QCOMPARE(screenshot(window), baseline);
    REQUIRE(key(window, QStringLiteral("c")));
    expectExitZero();
}

void TestDisplay::startsWithoutAnyArgument()
{
    if (baseline.isNull())
        QFAIL("the plain start failed, so there is nothing to compare with");
    Window window;
    REQUIRE(start(window, {}, true));
    QCOMPARE(screenshot(window), baseline);
    REQUIRE(key(window, QStringLiteral("c")));
    expectExitZero();
}

// The whole client area, pixel for pixel as the references in tests/references show it: at
// start, and after the bits 7, 5, 3 and 1 were switched on and 5 off again by the pointer.
void TestDisplay::looksLikeItsReferencePictures()
{
    Window window;
    REQUIRE(start(window));
    REQUIRE(compareWithReference(screenshot(window), QStringLiteral("start")));
    for (int p : { 0, 2, 4, 6 })
        REQUIRE(switchBit(window, p, clRed));
    REQUIRE(switchBit(window, 2, clSilver));
    REQUIRE(compareWithReference(screenshot(window), QStringLiteral("after-clicks")));
    QVERIFY2(!renewingReferences(),
        "renewed the reference pictures in " REFERENCE_PICTURES
        ": look at them before you commit them");
}

// Compares with the reference picture NAME.png. On a difference, the picture seen and one
// that marks the differing pixels in red are written to reference-failures/ in the working
// folder. While renewing, the picture seen replaces the reference instead.
void TestDisplay::compareWithReference(const QImage &image, const QString &name) const
{
    const QString reference = QStringLiteral(REFERENCE_PICTURES "/%1.png").arg(name);
    if (renewingReferences()) {
        QVERIFY(image.save(reference));
        return;
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(
        !expected.isNull(), qPrintable(QStringLiteral("no reference picture %1").arg(reference)));
    if (image == expected)
        return;
    QImage difference(expected.size(), QImage::Format_RGB32);
    difference.fill(Qt::white);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (!image.rect().contains(x, y) || image.pixel(x, y) != expected.pixel(x, y)) {
                difference.setPixel(x, y, qRgb(255, 0, 0));
                ++differing;
            }
        }
    }
    const QDir failures(QDir::current().absoluteFilePath(QStringLiteral("reference-failures")));
    failures.mkpath(QStringLiteral("."));
    image.save(failures.absoluteFilePath(name + QStringLiteral("-seen.png")));
    difference.save(failures.absoluteFilePath(name + QStringLiteral("-difference.png")));
    QFAIL(qPrintable(QStringLiteral("%1: %2 × %3 seen, %4 × %5 expected, %6 pixels differ; see %7")
                         .arg(name)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(expected.width())
                         .arg(expected.height())
                         .arg(differing)
                         .arg(failures.path())));
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
