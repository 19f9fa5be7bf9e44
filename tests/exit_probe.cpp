// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program by the Wayland cycles: writes "teardown" into the file that
// KALVORANZ_EXIT_PROBE names when the process runs its static destructors, as it does when
// it ends through exit(), and nothing when it ends at once through _Exit.
#include <cstdio>
#include <cstdlib>

namespace {

struct ExitProbe
{
    ~ExitProbe()
    {
        const char *path = std::getenv("KALVORANZ_EXIT_PROBE");
        if (FILE *file = path ? std::fopen(path, "w") : nullptr) {
            std::fputs("teardown\n", file);
            std::fclose(file);
        }
    }
} probe;

} // namespace
