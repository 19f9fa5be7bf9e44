// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include "Accessibility.h"
#include "Colors.h"
#include "IconFile.h"
#include "Machine.h"
#include "TFont.h"
#include "TForm.h"

#include <QFileInfo>
#include <QScreen>
#include <QStyleFactory>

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

TApplication::TApplication(char *programPath)
    : QApplication(argumentCount, programNameOnly(programPath))
{
    Machine::displayOpened();
    // Whatever the desktop, the controls look as they do on a classic, unthemed one.
    setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    setPalette(classicPalette());
    setFont(TFont().toQFont(primaryScreen()->devicePixelRatio()));
    setApplicationName(taskbarName(applicationFilePath()));
    setWindowIcon(iconFromFile(QStringLiteral(":/icons/application.xpm")));
    Accessibility::install();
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
    Machine::eventLoopEnded(status);
    return status;
}
