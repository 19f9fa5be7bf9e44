// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"

// Stops the program at once with status 1, after telling the user in one line what is
// wrong: for faults in the program itself, such as a window layout that does not fit its
// window. The back end tells it in the platform's way.
[[noreturn]] void stopWithProgramError(const String &line);
