// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colors.h"
#include "TControl.h"

enum TShapeType { stRectangle, stCircle };

// A filled figure with a one-pixel black outline. A circle has the diameter of the
// smaller side of the box and sits in its middle; the rest of the box is not painted,
// so whatever lies beneath shows through.
class TShape : public TGraphicControl
{
public:
    static constexpr int DefaultWidth = 65;
    static constexpr int DefaultHeight = 65;

    explicit TShape(TComponent *owner);

    TShapeType shape() const { return m_shape; }
    void setShape(TShapeType shape);

    TColor brushColor() const { return m_brushColor; }
    void setBrushColor(TColor color);

    // Raised when the brush's colour has changed.
    TNotifyEvent OnBrushChange;

    // Where the figure is, in the shape's own coordinates: a circle's square, else the box.
    Backend::Rect figureBounds() const;

    // A shape nobody named is decoration (a ring drawn around a lamp, say).
    bool isDecoration() const override { return givenAccessibleName().empty(); }
    // An image as large as what it paints: a circle's square, not the whole box, so that a
    // screen reader reading the window line by line finds it on the line where it shows.
    Backend::AccessibleDescription describe() const override;

    void paint(Backend::Painter &painter) const override;

private:
    TShapeType m_shape = stRectangle;
    TColor m_brushColor = clWhite;
};
