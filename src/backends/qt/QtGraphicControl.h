// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Base of the controls that have no window of their own in the classic model: labels and
// shapes. They are painted beneath every windowed sibling (buttons, panels, static texts,
// group boxes) and among themselves in the order they were created, later ones on top.
// They never take the keyboard focus.
class QtGraphicControl : public QWidget
{
    Q_OBJECT

public:
    explicit QtGraphicControl(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void stackBelowWindowedSiblings();
};
