// SPDX-License-Identifier: GPL-3.0-or-later
#include "TStaticText.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>

TStaticText::TStaticText(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    adjustBounds();
}

void TStaticText::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    adjustBounds();
    update();
    QAccessibleEvent accessibleEvent(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&accessibleEvent);
}

void TStaticText::setAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

QSize TStaticText::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(m_caption), metrics.height())
        .grownBy({ Margin, Margin, Margin, Margin });
}

void TStaticText::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    QWidget::changeEvent(event);
}

void TStaticText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect textRect = rect().marginsRemoved({ Margin, Margin, Margin, Margin });
    painter.drawText(textRect, int(m_alignment | Qt::AlignTop) | Qt::TextSingleLine, m_caption);
}
