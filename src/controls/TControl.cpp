// SPDX-License-Identifier: GPL-3.0-or-later
#include "TControl.h"

#include "TForm.h"

TForm *TControl::parentForm() const
{
    for (TControl *control = const_cast<TControl *>(this); control; control = control->parent()) {
        if (auto *form = dynamic_cast<TForm *>(control))
            return form;
    }
    return nullptr;
}

void TControl::setBounds(int left, int top, int width, int height)
{
    setLeft(left);
    setTop(top);
    setWidth(width);
    setHeight(height);
}
