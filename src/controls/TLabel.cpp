// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLabel.h"

// Fits the label to its size hint, keeping the right edge when right-aligned and the left
// otherwise.
TLabel::TLabel(QWidget *parent)
    : TextControl(parent)
{
    adjustBounds();
}

void TLabel::adjustBounds()
{
    const QSize size = sizeHint();
    // QRect's right() is left + width - 1, hence the added 1.
    const int left = alignment() == Qt::AlignRight ? geometry().right() + 1 - size.width() : x();
    setGeometry(left, y(), size.width(), size.height());
}
