// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "String.h"

#include <windows.h>

// Has a screen reader tell the user a message at once, politely, through UI Automation's
// notification event (Windows 10 from 1709 on; earlier Windows say nothing). Screen readers
// on Windows speak these; Wine does not deliver them, so no test here can hear one.
namespace Announcement {

void say(HWND window, const String &message);

} // namespace Announcement
