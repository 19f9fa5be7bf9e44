// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextCaption.h"

#include <QAccessible>
#include <QEvent>
#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>

// What labels and static texts share: a one-line caption in the control's font and text
// colour, painted over the control's own opaque rectangle in its parent's colour, and a
// size that follows the text, plus a margin, whenever caption or font change. Base is the
// widget class the control is built on; the control decides which edge stays in place.
template <class Base> class TextControl : public Base, public TextCaption
{
public:
    using Base::Base;

    QString caption() const override { return m_caption; }
    void setCaption(const QString &caption) override
    {
        if (caption == m_caption)
            return;
        m_caption = caption;
        adjustBounds();
        this->update();
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }

    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics = this->fontMetrics();
        const QRect text = QStyle::alignedRect(Qt::LeftToRight, m_alignment | Qt::AlignTop,
            { metrics.horizontalAdvance(m_caption), metrics.height() }, textArea());
        const int left = metrics.horizontalAdvance(m_caption.left(offset));
        const int right = metrics.horizontalAdvance(m_caption.left(offset + 1));
        return { text.left() + left, text.top(), right - left, metrics.height() };
    }

    Qt::Alignment alignment() const override { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) override
    {
        alignment &= Qt::AlignHorizontal_Mask;
        if (alignment == m_alignment)
            return;
        m_alignment = alignment;
        adjustBounds();
        this->update();
    }

    QWidget *labelledBy() const override { return m_labelledBy; }
    void setLabelledBy(QWidget *labeller) override { m_labelledBy = labeller; }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics = this->fontMetrics();
        return QSize(metrics.horizontalAdvance(m_caption), metrics.height()).grownBy(textMargins());
    }

protected:
    // The space between the control's edges and its text.
    virtual QMargins textMargins() const { return {}; }
    // Gives the control its size for the current caption and font.
    virtual void adjustBounds() = 0;

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            adjustBounds();
        Base::changeEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(this->rect(), this->palette().window());
        painter.setPen(this->palette().color(QPalette::WindowText));
        // An italic descender may reach below the font's nominal descent; the control's
        // own edges still bound it.
        painter.drawText(textArea(),
            int(m_alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip, m_caption);
    }

private:
    QRect textArea() const { return this->rect().marginsRemoved(textMargins()); }

    QString m_caption;
    QPointer<QWidget> m_labelledBy;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
