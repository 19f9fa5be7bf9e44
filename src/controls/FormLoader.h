// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

class TForm;

// Builds a window from its layout, a JSON document: first the window's own properties,
// then each control in the order listed, with its parent, bounds, caption, font and tab
// order, and for assistive technology the caption that names it ("labelledBy") and whether
// its caption is read character by character ("spelledOut"). Each
// control is bound to the window's published field of its name; handlers named in the
// layout are the window's published handlers of that name. Last, the window's create
// handler runs, before the window is shown.
//
// The layout is part of the program, so a layout that does not fit the window's class
// is a programming error: the program stops with one line naming the culprit.
namespace FormLoader {

void load(TForm &form, std::string_view layout);

} // namespace FormLoader
