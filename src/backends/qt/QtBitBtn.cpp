// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtBitBtn.h"

#include <QPainter>
#include <QPainterPath>

QtBitBtn::QtBitBtn(QWidget *parent)
    : QtButton(parent)
{
}

void QtBitBtn::setKind(TBitBtnKind kind)
{
    m_kind = kind;
    update();
}

void QtBitBtn::paintContent(QPainter &painter, const QRect &contentRect)
{
    const QString text = caption();
    const int textWidth = painter.fontMetrics().horizontalAdvance(this->text()); // without '&'
    const bool hasGlyph = m_kind != bkCustom;
    const int glyphWidth = hasGlyph ? TBitBtn::GlyphSize + TBitBtn::Spacing : 0;
    const int left = contentRect.left() + (contentRect.width() - glyphWidth - textWidth) / 2;
    if (hasGlyph) {
        const int top = contentRect.top() + (contentRect.height() - TBitBtn::GlyphSize) / 2;
        paintGlyph(painter, QRect(left, top, TBitBtn::GlyphSize, TBitBtn::GlyphSize));
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    const QRect textRect(left + glyphWidth, contentRect.top(), textWidth + 1, contentRect.height());
    drawCaption(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The stock pictures are drawn as vectors on a 16-unit grid, so they stay sharp at any
// scale: a red ring with a bar for "No", a door with an arrow leading out for "Close".
void QtBitBtn::paintGlyph(QPainter &painter, const QRect &box) const
{
    painter.save();
    painter.translate(box.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    switch (m_kind) {
    case bkNo: {
        painter.setPen(QPen(QColor(192, 0, 0), 2.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
        break;
    }
    case bkClose: {
        // Door frame and the door standing open towards the viewer.
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRect(QRectF(5.5, 1.5, 9, 13));
        QPainterPath door;
        door.moveTo(5.5, 1.5);
        door.lineTo(10.5, 3.5);
        door.lineTo(10.5, 16);
        door.lineTo(5.5, 14.5);
        door.closeSubpath();
        painter.setBrush(QColor(128, 128, 0));
        painter.drawPath(door);
        // The arrow points out of the door, to the left.
        painter.setPen(QPen(QColor(0, 128, 0), 1.6));
        painter.drawLine(QPointF(1, 8), QPointF(5, 8));
        painter.drawLine(QPointF(1, 8), QPointF(3.2, 5.8));
        painter.drawLine(QPointF(1, 8), QPointF(3.2, 10.2));
        break;
    }
    case bkCustom:
        break;
    }
    painter.restore();
}
