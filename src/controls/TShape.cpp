// SPDX-License-Identifier: GPL-3.0-or-later
#include "TShape.h"

void TShape::setShape(TShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    showFigure();
}

void TShape::setBrushColor(TColor color)
{
    if (color == m_brushColor)
        return;
    m_brushColor = color;
    showFigure();
    if (OnBrushChange)
        OnBrushChange(this);
}
