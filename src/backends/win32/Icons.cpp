// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"

namespace Icons {

Icon load(const String &name, int size)
{
    // The numbers of Icons.rc.in.
    const WORD number = name == u"application" ? 1 : name == u"window" ? 2 : 0;
    if (!number || size <= 0)
        return nullptr;
    // Windows picks the icon file's image nearest the size and scales that.
    return Icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number),
        IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

} // namespace Icons
