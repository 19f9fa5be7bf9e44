// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

// The control layer on Windows' own windows, GDI, system colours and fonts, and each
// control's own IAccessible; announcements through UI Automation.
namespace Win32Backend {

std::unique_ptr<Backend::Platform> create(const char *programPath);

} // namespace Win32Backend
