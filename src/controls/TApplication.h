// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"
#include "String.h"
#include "TForm.h"

#include <memory>
#include <vector>

// The application object of a classic desktop program. It takes no arguments: whatever
// the command line holds, toolkit options included, is not passed on, so it can change
// nothing about what the program shows or does. It gives every window the classic,
// unthemed look, the classic system colours and fonts, the program's name as the desktop
// shows it beside the application icon, and what assistive technology needs to know.
class TApplication
{
public:
    // programPath is the path the program was started by (argv[0]); it may be null. On the
    // back end the build chose, or on the one a test names. There is one application at a time.
    explicit TApplication(
        const char *programPath, Backend::Factory backend = Backend::buildChoice());
    ~TApplication();

    // The name a desktop shows for a program file: the file's name without its folder,
    // cut at the first full stop, its first character as it is and the rest lower case.
    static String taskbarName(const String &programFile);

    // Creates a form owned by the application; the first one is the main window, whose
    // closing ends the program.
    template <class Form> void createForm(Form *&reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        m_forms.push_back(std::move(form));
    }

    // Shows the main window and runs the event loop until it closes; the exit code.
    int run();

private:
    std::unique_ptr<Backend::Platform> m_platform;
    std::vector<std::unique_ptr<TForm>> m_forms; // destroyed before the platform
};
