// SPDX-License-Identifier: GPL-3.0-or-later
#include "TGraphicControl.h"

#include <QEvent>

TGraphicControl::TGraphicControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    stackBelowWindowedSiblings();
}

bool TGraphicControl::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        stackBelowWindowedSiblings();
    return QWidget::event(event);
}

void TGraphicControl::stackBelowWindowedSiblings()
{
    if (!parentWidget())
        return;
    // Siblings are stacked in the order of the parent's children, the last one on top.
    for (QObject *sibling : parentWidget()->children()) {
        auto *widget = qobject_cast<QWidget *>(sibling);
        if (widget && widget != this && !qobject_cast<TGraphicControl *>(widget)) {
            stackUnder(widget);
            return;
        }
    }
}
