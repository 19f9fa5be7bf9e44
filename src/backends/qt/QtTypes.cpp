// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTypes.h"

// Resolves system colours first, so the channels come from plain RGB.
QColor toQColor(TColor color)
{
    const TColor rgb = withDefaultSystemColors(color);
    return { redOf(rgb), greenOf(rgb), blueOf(rgb) };
}
