// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtGroupBox.h"

QtGroupBox::QtGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(DefaultWidth, DefaultHeight);
}
