// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPanel.h"

#include <QPainter>

QtPanel::QtPanel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Every pixel of its rectangle is painted here: Qt need not paint the window beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void QtPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, palette().window());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}
