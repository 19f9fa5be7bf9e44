// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtStaticText.h"

// Starts unfocusable and already sized, since setCaption() skips an equal, empty caption.
QtStaticText::QtStaticText(QWidget *parent)
    : TextControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
    adjustBounds();
}
