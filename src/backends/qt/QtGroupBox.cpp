// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtGroupBox.h"

// Ties a titled frame to its control and refuses keyboard focus.
QtGroupBox::QtGroupBox(TControl &control)
    : m_control(control)
{
    setFocusPolicy(Qt::NoFocus);
}
