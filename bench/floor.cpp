// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of bench/run.sh: an empty Qt Widgets window of the trainer's size, from a
// default QApplication and nothing else. With the toolkit as a system library, no Qt
// program with a window starts faster or smaller than this.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setGeometry(285, 137, 538, 401); // the trainer's client area, at its place
    window.show();
    return application.exec();
}
