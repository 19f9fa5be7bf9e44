// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TGraphicControl.h"

#include <QColor>

class QPainter;

// A filled figure with a one-pixel black outline. A circle has the diameter of the
// smaller side of the box and sits in its middle; the rest of the box is not painted,
// so whatever lies beneath shows through.
class TShape : public TGraphicControl
{
    Q_OBJECT

public:
    enum class Shape { Rectangle, Circle };

    static constexpr int DefaultWidth = 65;
    static constexpr int DefaultHeight = 65;

    explicit TShape(QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);

    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color);

    // The square the circle is drawn in, in the shape's own coordinates.
    QRect circleRect() const;

    QSize sizeHint() const override { return { DefaultWidth, DefaultHeight }; }

Q_SIGNALS:
    void brushColorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintScaledCircle(QPainter &painter) const;

    Shape m_shape = Shape::Rectangle;
    QColor m_brushColor = Qt::white;
};
