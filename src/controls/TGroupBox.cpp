// SPDX-License-Identifier: GPL-3.0-or-later
#include "TGroupBox.h"

TGroupBox::TGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(DefaultWidth, DefaultHeight);
}
