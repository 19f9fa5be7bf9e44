// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtShape.h"

#include <QPainter>

#include <cmath>

namespace {

// Fills the disc inscribed in the square row by row, each row's span computed at its pixel
// centres and rounded the same way on both sides, so that the disc is symmetric.
void fillDisc(QPainter &painter, const QRect &square, const QColor &color)
{
    const qreal radius = square.width() / 2.0;
    for (int row = 0; row < square.height(); ++row) {
        const qreal fromCentre = row + 0.5 - radius;
        const qreal halfWidth = std::sqrt(qMax(0.0, radius * radius - fromCentre * fromCentre));
        const int inset = qRound(radius - halfWidth);
        if (2 * inset < square.width())
            painter.fillRect(
                square.left() + inset, square.top() + row, square.width() - 2 * inset, 1, color);
    }
}

} // namespace

QtShape::QtShape(QWidget *parent)
    : QtGraphicControl(parent)
{
    resize(DefaultWidth, DefaultHeight);
}

void QtShape::setShape(Shape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void QtShape::setBrushColor(const QColor &color)
{
    if (color == m_brushColor)
        return;
    m_brushColor = color;
    update();
}

QRect QtShape::circleRect() const
{
    const int diameter = qMin(width(), height());
    return { (width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter };
}

void QtShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A scaled screen, or an image painted at a scale.
    if (m_shape == Shape::Circle && !qFuzzyCompare(painter.deviceTransform().m11(), 1.0)) {
        paintScaledCircle(painter);
        return;
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_brushColor);
    // The outline is drawn on the outermost pixels of the figure, not outside it.
    if (m_shape == Shape::Circle)
        painter.drawEllipse(circleRect().adjusted(0, 0, -1, -1));
    else
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// On a scaled screen the circle's square may begin between two device pixels, and a pen of
// a fractional width leaves gaps and doubled pixels on its outline. So the square is put on
// whole device pixels and outline and fill are drawn there as two discs, the outline as
// thick as the scale factor rounded. The square keeps its centre on the nearest whole or
// half device pixel, so that circles with one centre (a lamp in its ring) keep it.
void QtShape::paintScaledCircle(QPainter &painter) const
{
    const qreal scale = painter.deviceTransform().m11();
    const QRectF square = painter.deviceTransform().mapRect(QRectF(circleRect()));
    const int doubledCentreX = qRound(square.center().x() * 2);
    const int doubledCentreY = qRound(square.center().y() * 2);
    // A centre on a whole pixel takes an even diameter, one on a half pixel an odd one; the
    // disc stays within the pixels the shape covers.
    const int parity = doubledCentreX % 2;
    int diameter = int(square.width());
    if (diameter % 2 != parity)
        --diameter;
    // Vertically, a centre that does not suit the diameter moves down by half a pixel.
    const QRect onPixels(
        (doubledCentreX - diameter) / 2, (doubledCentreY - diameter + 1) / 2, diameter, diameter);
    const int outline = qMax(1, qRound(scale));
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    fillDisc(painter, onPixels, Qt::black);
    fillDisc(painter, onPixels.adjusted(outline, outline, -outline, -outline), m_brushColor);
}
