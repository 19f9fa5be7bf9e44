// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramError.h"

#include "Backend.h"

#include <cstdlib>

// Tells the user first, because _Exit ends the process without cleanup.
void stopWithProgramError(const String &line)
{
    Backend::platform().tellProgramError(line);
    std::_Exit(EXIT_FAILURE);
}
