// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayOpening.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler usualMessageHandler = nullptr;
QStringList heldMessages;
QString programName;

void holdAndSayWhyNoDisplay(
    QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && message.contains(u"no Qt platform plugin could be initialized")) {
        std::fprintf(stderr, "%s\n", qPrintable(DisplayOpening::failureLine(programName, message)));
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

} // namespace

void DisplayOpening::holdMessages(const QString &name)
{
    programName = name;
    usualMessageHandler = qInstallMessageHandler(holdAndSayWhyNoDisplay);
}

void DisplayOpening::opened()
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

QString DisplayOpening::failureLine(const QString &programName, const QString &fatalMessage)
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
    return programName + QStringLiteral(": no display could be opened: ") + tried.join(u", and ");
}
