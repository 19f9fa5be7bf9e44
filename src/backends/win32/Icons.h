// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"

#include <memory>
#include <type_traits>

#include <windows.h>

// The program's icons, compiled in as resources from the same pictures the other platforms
// use.
namespace Icons {

struct Destroy
{
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, Destroy>;

// The icon of that name ("window", "application") at size × size pixels; null where the
// program has none of that name.
Icon load(const String &name, int size);

} // namespace Icons
