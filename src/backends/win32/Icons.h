// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"

#include <windows.h>

// The program's icons, compiled in from the same pictures the other platforms use.
namespace Icons {

// The icon of that name ("window", "application") at size × size pixels; null where the
// program has none of that name. The caller destroys it.
HICON load(const String &name, int size);

} // namespace Icons
