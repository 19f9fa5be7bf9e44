// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTypes.h"

namespace {

// The classic desktop's system colours, by their index.
QColor systemColor(int index)
{
    switch (index) {
    case systemColorIndex(clHighlight):
        return { 0, 120, 215 };
    case systemColorIndex(clBtnFace):
        return { 240, 240, 240 }; // must differ from silver, which a layout uses of its own
    case systemColorIndex(clBtnShadow):
        return { 160, 160, 160 };
    case systemColorIndex(clBtnHighlight):
        return { 255, 255, 255 };
    case systemColorIndex(cl3DDkShadow):
        return { 105, 105, 105 };
    case systemColorIndex(cl3DLight):
        return { 227, 227, 227 };
    default: // clWindowText, clBtnText, and those the window does not use
        return { 0, 0, 0 };
    }
}

} // namespace

QColor toQColor(TColor color)
{
    if (isSystemColor(color))
        return systemColor(systemColorIndex(color));
    return { redOf(color), greenOf(color), blueOf(color) };
}
