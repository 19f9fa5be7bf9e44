// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyRepeat.h"

#include <QGuiApplication>

// Xlib last: its macros (None, Bool, KeyPress …) clash with Qt's names.
#include <X11/XKBlib.h>

void reportHeldKeysAsRepeatedPresses()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
}
