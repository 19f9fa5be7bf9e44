// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include "Accessibility.h"
#include "Colors.h"
#include "IconFile.h"
#include "KeyRepeat.h"
#include "TFont.h"
#include "TForm.h"

#include <QFileInfo>
#include <QLibraryInfo>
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
QStringList heldPlatformMessages;

void holdPlatformMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && message.contains(u"no Qt platform plugin could be initialized")) {
        std::fprintf(stderr, "%s\n", qPrintable(TDisplayOpening::failureLine()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (context.category && QByteArrayView(context.category).startsWith("qt.qpa.")) {
        heldPlatformMessages << qFormatLogMessage(type, context, message);
        return;
    }
    usualMessageHandler(type, context, message);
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
    usualMessageHandler = qInstallMessageHandler(holdPlatformMessages);
}

void TDisplayOpening::opened()
{
    qInstallMessageHandler(usualMessageHandler);
    for (const QString &message : std::as_const(heldPlatformMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldPlatformMessages.clear();
}

QString TDisplayOpening::failureLine()
{
    const QString x11 = qEnvironmentVariable("DISPLAY");
    QString tried = x11.isEmpty() ? QStringLiteral("no X display is set (DISPLAY is empty)")
                                  : QStringLiteral("the X display \"%1\" does not answer").arg(x11);
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString waylandPlugin = QLibraryInfo::path(QLibraryInfo::PluginsPath)
        + QStringLiteral("/platforms/libqwayland-generic.so");
    if (!wayland.isEmpty()) {
        tried += QFileInfo::exists(waylandPlugin)
            ? QStringLiteral(", nor does the Wayland display \"%1\"").arg(wayland)
            : QStringLiteral(", and the Wayland display \"%1\" needs Qt's Wayland platform "
                             "plug-in (package qt6-wayland)")
                  .arg(wayland);
    }
    return QStringLiteral("kalvoranz: no display could be opened: ") + tried;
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
    return exec();
}
