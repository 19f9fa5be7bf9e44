// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colors.h"

#include <utility>

std::optional<TColor> colorByName(std::u16string_view name)
{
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
