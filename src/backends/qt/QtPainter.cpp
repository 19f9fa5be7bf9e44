// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPainter.h"

#include "Caption.h"
#include "QtTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <cmath>

namespace {

Qt::Alignment toQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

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

// On a scaled screen the circle's square may begin between two device pixels, and a pen of
// a fractional width leaves gaps and doubled pixels on its outline. So the square is put on
// whole device pixels and outline and fill are drawn there as two discs, the outline as
// thick as the scale factor rounded. The square keeps its centre on the nearest whole or
// half device pixel, so that circles with one centre (a lamp in its ring) keep it.
void paintScaledDisc(
    QPainter &painter, const QRect &circle, const QColor &brush, const QColor &outlineColor)
{
    const qreal scale = painter.deviceTransform().m11();
    const QRectF square = painter.deviceTransform().mapRect(QRectF(circle));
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
    painter.save();
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    fillDisc(painter, onPixels, outlineColor);
    fillDisc(painter, onPixels.adjusted(outline, outline, -outline, -outline), brush);
    painter.restore();
}

} // namespace

QtPainter::QtPainter(QPainter &painter, QWidget &widget)
    : m_painter(painter)
    , m_widget(widget)
{
}

Backend::Size QtPainter::size() const
{
    return { m_widget.width(), m_widget.height() };
}

void QtPainter::fill(const Backend::Rect &rect, TColor color)
{
    m_painter.fillRect(toQRect(rect), toQColor(color));
}

void QtPainter::edge(const Backend::Rect &box, TColor light, TColor dark)
{
    // Filled rectangles rather than lines: the same pixels, without the line stroker's cost
    // in every repaint of a button.
    const QRect rect = toQRect(box);
    m_painter.fillRect(rect.left(), rect.top(), rect.width() - 1, 1, toQColor(light));
    m_painter.fillRect(rect.left(), rect.top(), 1, rect.height() - 1, toQColor(light));
    m_painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, toQColor(dark));
    m_painter.fillRect(rect.right(), rect.top(), 1, rect.height(), toQColor(dark));
}

void QtPainter::disc(const Backend::Rect &square, TColor fill, TColor outline)
{
    const QRect circle = toQRect(square);
    // A scaled screen, or an image painted at a scale.
    if (!qFuzzyCompare(m_painter.deviceTransform().m11(), 1.0)) {
        paintScaledDisc(m_painter, circle, toQColor(fill), toQColor(outline));
        return;
    }
    m_painter.setPen(QPen(toQColor(outline), 1));
    m_painter.setBrush(toQColor(fill));
    // The outline is drawn on the outermost pixels of the figure, not outside it.
    m_painter.drawEllipse(circle.adjusted(0, 0, -1, -1));
}

void QtPainter::text(const Backend::Rect &area, std::u16string_view text, const TFont &font,
    const Backend::TextLayout &layout)
{
    const QRect rect = toQRect(area);
    const QString shown = toQString(text);
    m_painter.setPen(toQColor(font.color));
    const Qt::Alignment alignment
        = toQtAlignment(layout.alignment) | (layout.middle ? Qt::AlignVCenter : Qt::AlignTop);
    if (!layout.accelerator) {
        m_painter.drawText(rect, int(alignment) | Qt::TextSingleLine | Qt::TextDontClip, shown);
        return;
    }
    const int flags = int(alignment) | Qt::TextHideMnemonic;
    m_painter.drawText(rect, flags, shown);
    const std::size_t place = Caption::acceleratorPlace(text);
    if (place == std::u16string_view::npos)
        return;
    const QString plain = toQString(Caption::plain(text));
    // The marked letter's underline: the font's line width thick, at the font's underline
    // position below the baseline, under the letter's advance. Qt draws its own a pixel
    // higher from 6.11 on; this keeps the classic place on every version.
    const QFontMetrics metrics = m_painter.fontMetrics();
    const QRect bounds = metrics.boundingRect(rect, flags, shown);
    const int left = metrics.horizontalAdvance(plain.left(qsizetype(place)));
    const int right = metrics.horizontalAdvance(plain.left(qsizetype(place) + 1));
    m_painter.fillRect(bounds.left() + left,
        bounds.top() + metrics.ascent() + metrics.underlinePos(), right - left, metrics.lineWidth(),
        toQColor(font.color));
}

void QtPainter::focusRect(const Backend::Rect &rect)
{
    m_painter.setPen(QPen(toQColor(clWindowText), 1, Qt::DotLine));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(toQRect(rect).adjusted(0, 0, -1, -1));
}

// The stock pictures are drawn as vectors on a 16-unit grid, so they stay sharp at any
// scale: a red ring with a bar for "No", a door with an arrow leading out for "Close".
void QtPainter::glyph(Backend::Glyph glyph, const Backend::Rect &square)
{
    m_painter.save();
    m_painter.translate(square.left, square.top);
    m_painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Backend::Glyph::No:
        m_painter.setPen(QPen(QColor(192, 0, 0), 2.2));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawEllipse(QRectF(2, 2, 12, 12));
        m_painter.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
        break;
    case Backend::Glyph::Close: {
        // Door frame and the door standing open towards the viewer.
        m_painter.setPen(QPen(QColor(64, 64, 64), 1));
        m_painter.setBrush(QColor(255, 255, 255));
        m_painter.drawRect(QRectF(5.5, 1.5, 9, 13));
        QPainterPath door;
        door.moveTo(5.5, 1.5);
        door.lineTo(10.5, 3.5);
        door.lineTo(10.5, 16);
        door.lineTo(5.5, 14.5);
        door.closeSubpath();
        m_painter.setBrush(QColor(128, 128, 0));
        m_painter.drawPath(door);
        // The arrow points out of the door, to the left.
        m_painter.setPen(QPen(QColor(0, 128, 0), 1.6));
        m_painter.drawLine(QPointF(1, 8), QPointF(5, 8));
        m_painter.drawLine(QPointF(1, 8), QPointF(3.2, 5.8));
        m_painter.drawLine(QPointF(1, 8), QPointF(3.2, 10.2));
        break;
    }
    }
    m_painter.restore();
}

// The style's own group box, as Qt draws one for a plain titled frame; its caption's
// background is what lies beneath.
void QtPainter::groupFrame(
    const Backend::Rect &box, std::u16string_view caption, const TFont &, TColor)
{
    QStyleOptionGroupBox option;
    option.initFrom(&m_widget);
    option.rect = toQRect(box);
    option.text = toQString(caption);
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!option.text.isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    m_widget.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &m_painter, &m_widget);
}
