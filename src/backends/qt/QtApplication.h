// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The Qt application object behind TApplication. It passes no arguments on to Qt, and
// gives every window the classic, unthemed look, the classic system colours and fonts, the
// program's name as the desktop shows it beside the application icon, and what assistive
// technology needs to know. The machine is set up before (Machine::setUp), and told once the
// display is open and once the event loop has ended.
class QtApplication : public QApplication
{
public:
    // programPath is the path the program was started by (argv[0]); it may be null.
    explicit QtApplication(const char *programPath);

    // Runs the event loop until the last window closes; the exit code. Where the machine ends
    // the process after the event loop (Machine::eventLoopEnded), it ends here.
    int run();
};
