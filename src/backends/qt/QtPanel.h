// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The widget of a TPanel (see there): a surface with a raised bevel one pixel wide.
class QtPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 41;

    explicit QtPanel(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { DefaultWidth, DefaultHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
