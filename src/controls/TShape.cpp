// SPDX-License-Identifier: GPL-3.0-or-later
#include "TShape.h"

#include <QPainter>

TShape::TShape(QWidget *parent)
    : TGraphicControl(parent)
{
    resize(DefaultWidth, DefaultHeight);
}

void TShape::setShape(Shape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void TShape::setBrushColor(const QColor &color)
{
    if (color == m_brushColor)
        return;
    m_brushColor = color;
    update();
    Q_EMIT brushColorChanged(color);
}

QRect TShape::circleRect() const
{
    const int diameter = qMin(width(), height());
    return { (width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter };
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_brushColor);
    // The outline is drawn on the outermost pixels of the figure, not outside it.
    if (m_shape == Shape::Circle)
        painter.drawEllipse(circleRect().adjusted(0, 0, -1, -1));
    else
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
