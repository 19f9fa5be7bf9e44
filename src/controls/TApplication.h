// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <memory>
#include <vector>

class TForm;

// The application object of a classic desktop program. It takes no arguments: whatever
// the command line holds, toolkit options included, is not passed on, so it can change
// nothing about what the program shows or does. It gives every window the classic,
// unthemed look, the classic system colours and fonts, the program's name as the desktop
// shows it beside the application icon, and what assistive technology needs to know.
// The machine is set up before (Machine::setUp), and told once the display is open and once
// the event loop has ended.
class TApplication : public QApplication
{
public:
    // programPath is the path the program was started by (argv[0]); it may be null.
    explicit TApplication(char *programPath);
    ~TApplication() override;

    // The name a desktop shows for a program file: the file's name without its folder,
    // cut at the first full stop, its first character as it is and the rest lower case.
    static QString taskbarName(const QString &programFile);

    // Creates a form owned by the application; the first one is the main window, whose
    // closing ends the program.
    template <class Form> void createForm(Form *&reference)
    {
        reference = new Form;
        adoptForm(reference);
    }

    // Shows the main window and runs the event loop until it closes; the exit code. Where the
    // machine ends the process after the event loop (Machine::eventLoopEnded), it ends here.
    int run();

private:
    void adoptForm(TForm *form);

    std::vector<std::unique_ptr<TForm>> m_forms;
};
