// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include "Accessibility.h"
#include "Colors.h"
#include "IconFile.h"
#include "KeyRepeat.h"
#include "TFont.h"
#include "TForm.h"

#include <QFileInfo>
#include <QScreen>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

namespace {

// QApplication keeps a reference to the argument count for its whole life.
int argumentCount = 1;
char noProgramName[] = "";
char *programArguments[] = { noProgramName, nullptr };

char **programNameOnly(char *programPath)
{
    if (programPath && *programPath)
        programArguments[0] = programPath;
    return programArguments;
}

QtMessageHandler usualMessageHandler = nullptr;
QStringList heldMessages;

void holdMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && message.contains(u"no Qt platform plugin could be initialized")) {
        std::fprintf(stderr, "%s\n", qPrintable(TDisplayOpening::failureLine(message)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    // While it opens the display, Qt looks into the runtime folder for the marker of a
    // Flatpak sandbox. Where no runtime folder is set (a root shell, su, ssh), the program
    // is in no sandbox and needs none: nothing is wrong.
    if (message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    if (type == QtFatalMsg) {
        usualMessageHandler(type, context, message);
        return;
    }
    // Whoever reports it (the platform plug-in, or the Wayland client library through it),
    // a failure to open the display is said in the one line instead.
    heldMessages << qFormatLogMessage(type, context, message);
}

QPalette classicPalette()
{
    QPalette palette(clWindowText, clBtnFace, clBtnHighlight, clBtnShadow, clBtnShadow,
        clWindowText, clWhite, clWhite, clBtnFace);
    palette.setColor(QPalette::Midlight, cl3DLight);
    palette.setColor(QPalette::Shadow, cl3DDkShadow);
    palette.setColor(QPalette::ButtonText, clWindowText);
    return palette;
}

} // namespace

TFontConfigurationFirst::TFontConfigurationFirst()
{
    TFont::useOwnFontConfiguration();
}

TDisplayOpening::TDisplayOpening()
{
    usualMessageHandler = qInstallMessageHandler(holdMessages);
}

void TDisplayOpening::opened()
{
    qInstallMessageHandler(usualMessageHandler);
    for (const QString &message : std::as_const(heldMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldMessages.clear();
}

namespace {

QString xDisplayFailure()
{
    const QString x11 = qEnvironmentVariable("DISPLAY");
    return x11.isEmpty() ? QStringLiteral("no X display is set (DISPLAY is empty)")
                         : QStringLiteral("the X display \"%1\" does not answer").arg(x11);
}

QString waylandDisplay()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return QStringLiteral("the Wayland display \"%1\"")
        .arg(wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland);
}

// Why one platform Qt tried opened no display. installed: the platform plug-ins Qt has,
// unknown where empty; named: whether QT_QPA_PLATFORM asked for it.
QString platformFailure(const QString &platform, const QStringList &installed, bool named)
{
    const bool wayland = platform.startsWith(u"wayland");
    if (!installed.isEmpty() && !installed.contains(platform)) {
        const QString subject = named
            ? QStringLiteral("the platform \"%1\" that QT_QPA_PLATFORM names").arg(platform)
            : wayland ? waylandDisplay()
                      : QStringLiteral("the platform \"%1\"").arg(platform);
        return subject
            + (wayland
                    ? QStringLiteral(" needs Qt's Wayland platform plug-in (package qt6-wayland)")
                    : QStringLiteral(" is not installed"));
    }
    const QString failure = platform == u"xcb" ? xDisplayFailure()
        : wayland ? waylandDisplay() + QStringLiteral(" does not answer")
                  : QStringLiteral("the platform \"%1\" could not be started").arg(platform);
    return named ? QStringLiteral("QT_QPA_PLATFORM names \"%1\", and ").arg(platform) + failure
                 : failure;
}

} // namespace

QString TDisplayOpening::failureLine(const QString &fatalMessage)
{
    // Qt's own message ends with the plug-ins it has: "Available platform plugins are: a, b."
    static constexpr QStringView availableMarker = u"Available platform plugins are:";
    QStringList installed;
    if (const qsizetype at = fatalMessage.indexOf(availableMarker); at >= 0) {
        const QString list = fatalMessage.mid(at + availableMarker.size()).section(u'.', 0, 0);
        for (const QString &name : list.split(u',', Qt::SkipEmptyParts))
            installed << name.trimmed();
    }

    QStringList tried;
    const QString named = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!named.isEmpty()) {
        for (const QString &entry : named.split(u';', Qt::SkipEmptyParts))
            tried << platformFailure(entry.section(u':', 0, 0), installed, true);
    } else {
        // What Qt tries on its own: X always, and Wayland too in a Wayland session.
        tried << platformFailure(QStringLiteral("xcb"), installed, false);
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
            || qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland")
            tried << platformFailure(QStringLiteral("wayland"), installed, false);
    }
    return QStringLiteral("kalvoranz: no display could be opened: ") + tried.join(u", and ");
}

TApplication::TApplication(char *programPath)
    : QApplication(argumentCount, programNameOnly(programPath))
{
    TDisplayOpening::opened();
    // Whatever the desktop, the controls look as they do on a classic, unthemed one.
    setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    setPalette(classicPalette());
    TFont::registerClassicFaces();
    setFont(TFont().toQFont(primaryScreen()->devicePixelRatio()));
    setApplicationName(taskbarName(applicationFilePath()));
    setDesktopFileName(applicationName());
    setWindowIcon(iconFromFile(QStringLiteral(":/icons/application.xpm")));
    Accessibility::install();
    reportHeldKeysAsRepeatedPresses();
}

TApplication::~TApplication() = default;

QString TApplication::taskbarName(const QString &programFile)
{
    const QString name = QFileInfo(programFile).fileName().section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

void TApplication::adoptForm(TForm *form)
{
    m_forms.emplace_back(form);
}

int TApplication::run()
{
    if (m_forms.empty())
        return 0;
    m_forms.front()->show();
    const int status = exec();
    // Qt 6.4's Wayland client can hang while it takes the display connection down: its event
    // thread waits in wl_display_read_events for a read the main thread prepared and never
    // makes, while the main thread waits for the event thread to end. Once the event loop is
    // over nothing is left to save or write, so on Wayland the program ends here, before
    // that teardown.
    if (platformName().startsWith(u"wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
