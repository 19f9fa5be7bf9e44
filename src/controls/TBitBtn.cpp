// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBitBtn.h"

#include <QPainter>
#include <QPainterPath>

TBitBtn::TBitBtn(QWidget *parent)
    : TButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_kind == Kind::Close)
            window()->close();
    });
}

void TBitBtn::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    setCancel(kind == Kind::No);
    captionChanged();
}

QString TBitBtn::displayedCaption() const
{
    if (!caption().isEmpty())
        return caption();
    switch (m_kind) {
    case Kind::No:
        return QStringLiteral("&Nein");
    case Kind::Close:
        return QStringLiteral("S&chließen");
    case Kind::Custom:
        break;
    }
    return {};
}

void TBitBtn::paintContent(QPainter &painter, const QRect &contentRect)
{
    const QString text = displayedCaption();
    const int textWidth = painter.fontMetrics().horizontalAdvance(this->text()); // without '&'
    const bool hasGlyph = m_kind != Kind::Custom;
    const int glyphWidth = hasGlyph ? GlyphSize + Spacing : 0;
    const int left = contentRect.left() + (contentRect.width() - glyphWidth - textWidth) / 2;
    if (hasGlyph) {
        const int top = contentRect.top() + (contentRect.height() - GlyphSize) / 2;
        paintGlyph(painter, QRect(left, top, GlyphSize, GlyphSize));
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    const QRect textRect(left + glyphWidth, contentRect.top(), textWidth + 1, contentRect.height());
    drawCaption(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The stock pictures are drawn as vectors on a 16-unit grid, so they stay sharp at any
// scale: a red ring with a bar for "No", a door with an arrow leading out for "Close".
void TBitBtn::paintGlyph(QPainter &painter, const QRect &box) const
{
    painter.save();
    painter.translate(box.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    switch (m_kind) {
    case Kind::No: {
        painter.setPen(QPen(QColor(192, 0, 0), 2.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
        break;
    }
    case Kind::Close: {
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
    case Kind::Custom:
        break;
    }
    painter.restore();
}
