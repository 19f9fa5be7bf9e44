// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A caption with a window of its own: it lies above labels and shapes of the same
// parent. It sizes itself to its text plus a margin of two pixels on every side, keeping
// its left and top edges whatever its alignment, and is never a tab stop.
class TStaticText : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Margin = 2;

    explicit TStaticText(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Horizontal alignment of the text inside the control.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void adjustBounds() { resize(sizeHint()); }

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
