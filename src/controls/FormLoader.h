// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TForm;

// Builds a window from its layout, a JSON document: first the window's own properties,
// then each control in the order listed, with its parent, bounds, caption, font and tab
// order, and the caption that names it for assistive technology ("labelledBy"). A control
// whose name matches a property of the window's class is bound to it; handlers named in
// the layout are connected to the window's invokable methods of that name, which take the
// sending object. Last, the window's create handler runs, before the window is shown.
//
// The layout is part of the program, so a layout that does not fit the window's class
// is a programming error and stops the program with a message naming the culprit.
namespace FormLoader {

void load(TForm *form, const QString &layoutPath);

} // namespace FormLoader
