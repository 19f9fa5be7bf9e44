// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtGraphicControl.h"

#include <QColor>

class QPainter;

// The widget of a TShape (see there): a figure with a one-pixel black outline.
class QtShape : public QtGraphicControl
{
    Q_OBJECT

public:
    enum class Shape { Rectangle, Circle };

    static constexpr int DefaultWidth = 65;
    static constexpr int DefaultHeight = 65;

    explicit QtShape(QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);

    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color);

    // The square the circle is drawn in, in the shape's own coordinates.
    QRect circleRect() const;

    QSize sizeHint() const override { return { DefaultWidth, DefaultHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintScaledCircle(QPainter &painter) const;

    Shape m_shape = Shape::Rectangle;
    QColor m_brushColor = Qt::white;
};
