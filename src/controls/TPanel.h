// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A plain surface in the button-face colour with a raised bevel one pixel wide: light
// along its top and left edges, shadowed along its bottom and right edges.
class TPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 41;

    explicit TPanel(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { DefaultWidth, DefaultHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
