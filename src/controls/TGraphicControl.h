// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Base of the controls that have no window of their own in the classic model: labels and
// shapes. They are painted beneath every windowed sibling (buttons, panels, static texts,
// group boxes) and among themselves in the order they were created, later ones on top.
// They never take the keyboard focus.
class TGraphicControl : public QWidget
{
    Q_OBJECT

public:
    explicit TGraphicControl(QWidget *parent = nullptr);

    // The column or item a control stands for; shared handlers tell controls apart by it.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    bool event(QEvent *event) override;

private:
    void stackBelowWindowedSiblings();

    int m_tag = 0;
};
