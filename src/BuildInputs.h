// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Machine.h"

// What the build says about the machine: the program's name and where the fonts that serve
// the classic faces are installed (CMake's KALVORANZ_*_FONT* settings).
inline Machine::Inputs machineInputsOfTheBuild()
{
    return { QStringLiteral(KALVORANZ_PROGRAM_NAME), QStringLiteral(KALVORANZ_BITMAP_FONT),
        QStringLiteral(KALVORANZ_SCALABLE_FONTS) };
}
