// SPDX-License-Identifier: GPL-3.0-or-later
#include "TShape.h"

#include <algorithm>

// Draws a rectangle or a centred circle and describes it to screen readers as an image. Painting
// and description both take their area from figureBounds, so they agree. Setting an unchanged
// shape or colour does nothing.
TShape::TShape(TComponent *owner)
    : TGraphicControl(owner, { .windowed = false })
{
    setBounds(0, 0, DefaultWidth, DefaultHeight);
}

void TShape::setShape(TShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    peer().repaint();
}

void TShape::setBrushColor(TColor color)
{
    if (color == m_brushColor)
        return;
    m_brushColor = color;
    peer().repaint();
    // Raised after the new colour is stored, so a handler that reads brushColor sees it.
    if (OnBrushChange)
        OnBrushChange(this);
}

Backend::Rect TShape::figureBounds() const
{
    if (m_shape != stCircle)
        return { 0, 0, width(), height() };
    const int diameter = std::min(width(), height());
    // A 26 by 65 box gives a circle of diameter 26 at left 0, top 19.
    return { (width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter };
}

Backend::AccessibleDescription TShape::describe() const
{
    Backend::AccessibleDescription description = TGraphicControl::describe();
    description.role = Backend::AccessibleRole::Image;
    description.bounds = figureBounds();
    return description;
}

void TShape::paint(Backend::Painter &painter) const
{
    const Backend::Rect figure = figureBounds();
    if (m_shape == stCircle) {
        painter.disc(figure, m_brushColor, clBlack);
        return;
    }
    painter.fill(figure.inset(1), m_brushColor);
    painter.edge(figure, clBlack, clBlack);
}
