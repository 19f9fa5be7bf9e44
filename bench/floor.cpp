// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of bench/run.sh: a Qt Widgets window of the trainer's size from a default
// QApplication, empty, or (with the argument "label") showing one label in the default
// font and nothing else. With the toolkit as a system library, no Qt program with a window
// starts faster or smaller than the empty one, and none that shows any text faster or
// smaller than the one with the label: its first character loads the font database, a font
// engine and the text shaper.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setGeometry(285, 137, 538, 401); // the trainer's client area, at its place
    if (application.arguments().contains(QStringLiteral("label")))
        new QLabel(QStringLiteral("Bit 7"), &window);
    window.show();
    return application.exec();
}
