// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colors.h"

#include <utility>

// Gives system colours fixed RGB values and looks up colours by name. The two are separate steps:
// colorByName() hands back clWindowText and clBtnFace still as system colours, which become RGB
// only through withDefaultSystemColors(). Plain RGB colours pass through that unchanged.
TColor withDefaultSystemColors(TColor color)
{
    if (!isSystemColor(color))
        return color;
    switch (color) {
    case clHighlight:
        return rgbColor(0, 120, 215);
    case clBtnFace:
        return rgbColor(240, 240, 240); // must differ from silver, which a layout uses of its own
    case clBtnShadow:
        return rgbColor(160, 160, 160);
    case clBtnHighlight:
        return rgbColor(255, 255, 255);
    case cl3DDkShadow:
        return rgbColor(105, 105, 105);
    case cl3DLight:
        return rgbColor(227, 227, 227);
    default: // clWindowText, clBtnText, and those the window does not use
        return clBlack;
    }
}

std::optional<TColor> colorByName(std::u16string_view name)
{
    // Names match exactly, case included. A name missing from this table gives nullopt even where
    // Colors.h has a constant for it, as with clHighlight.
    static constexpr std::pair<std::u16string_view, TColor> named[] {
        { u"clBlack", clBlack },
        { u"clMaroon", clMaroon },
        { u"clGreen", clGreen },
        { u"clNavy", clNavy },
        { u"clSilver", clSilver },
        { u"clRed", clRed },
        { u"clWhite", clWhite },
        { u"clWindowText", clWindowText },
        { u"clBtnFace", clBtnFace },
    };
    for (const auto &[colorName, color] : named) {
        if (colorName == name)
            return color;
    }
    return std::nullopt;
}
