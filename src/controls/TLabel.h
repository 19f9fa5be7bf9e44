// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TGraphicControl.h"

// A caption that is exactly as large as its text: it resizes itself whenever its caption
// or font changes, keeping its left edge (its right edge when right-aligned). It is
// opaque, painting its rectangle in its parent's colour behind the text.
class TLabel : public TGraphicControl
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Horizontal alignment only: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void adjustBounds();

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
