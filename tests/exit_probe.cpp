// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program by the Wayland cycles: writes "teardown" into the file that
// KALVORANZ_EXIT_PROBE names when the process runs its static destructors, as it does when
// it ends through exit(), and nothing when it ends at once through _Exit. Only the program's
// own process counts: the probe takes its file's name out of the environment that children
// inherit (a bus the program's libraries start, say), and a child forked from the program that
// ends through exit() writes nothing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct ExitProbe
{
    ExitProbe()
    {
        if (const char *named = std::getenv("KALVORANZ_EXIT_PROBE"))
            path = named;
        unsetenv("KALVORANZ_EXIT_PROBE");
    }

    ~ExitProbe()
    {
        if (path.empty() || getpid() != program)
            return;
        if (FILE *file = std::fopen(path.c_str(), "w")) {
            std::fputs("teardown\n", file);
            std::fclose(file);
        }
    }

    std::string path;
    const pid_t program = getpid();
} probe;

} // namespace
