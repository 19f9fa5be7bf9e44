// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtLabel.h"

// Sizes a label to its text, holding the right edge still when right-aligned.
QtLabel::QtLabel(QWidget *parent)
    : TextControl(parent)
{
    adjustBounds();
}

void QtLabel::adjustBounds()
{
    const QSize size = sizeHint();
    // QRect's right() is x + width - 1, hence the + 1: at x 10 and width 50, a 30-wide hint gives
    // left 30.
    const int left = alignment() == Qt::AlignRight ? geometry().right() + 1 - size.width() : x();
    setGeometry(left, y(), size.width(), size.height());
}
