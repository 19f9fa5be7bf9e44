// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A plain surface in the button-face colour with a raised bevel one pixel wide: light
// along its top and left edges, shadowed along its bottom and right edges.
class TPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 185, 41 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
