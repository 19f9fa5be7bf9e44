// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>

TLabel::TLabel(QWidget *parent)
    : TGraphicControl(parent)
{
    adjustBounds();
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    adjustBounds();
    update();
    QAccessibleEvent accessibleEvent(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&accessibleEvent);
}

void TLabel::setAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    adjustBounds();
    update();
}

QSize TLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return { metrics.horizontalAdvance(m_caption), metrics.height() };
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    TGraphicControl::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), int(m_alignment | Qt::AlignTop) | Qt::TextSingleLine, m_caption);
}

void TLabel::adjustBounds()
{
    const QSize size = sizeHint();
    const int left = m_alignment == Qt::AlignRight ? geometry().right() + 1 - size.width() : x();
    setGeometry(left, y(), size.width(), size.height());
}
