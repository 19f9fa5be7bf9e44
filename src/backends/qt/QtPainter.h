// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

class QPainter;
class QWidget;

// The control layer's drawing on a Qt widget: the classic look's primitives, each as the
// widget's font and the screen's scale need it. Text is drawn in the widget's font, which
// the back end gave it for the control's font and follows the screen.
class QtPainter : public Backend::Painter
{
public:
    QtPainter(QPainter &painter, QWidget &widget);

    Backend::Size size() const override;
    void fill(const Backend::Rect &rect, TColor color) override;
    void edge(const Backend::Rect &box, TColor light, TColor dark) override;
    void disc(const Backend::Rect &square, TColor fill, TColor outline) override;
    void text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
        const Backend::TextLayout &layout) override;
    void focusRect(const Backend::Rect &rect) override;
    void glyph(Backend::Glyph glyph, const Backend::Rect &square) override;
    void groupFrame(const Backend::Rect &box, std::u16string_view caption, const TFont &font,
        TColor background) override;

private:
    QPainter &m_painter;
    QWidget &m_widget;
};
