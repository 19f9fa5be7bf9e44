// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtGraphicControl.h"

#include <QEvent>

QtGraphicControl::QtGraphicControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    stackBelowWindowedSiblings();
}

bool QtGraphicControl::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        stackBelowWindowedSiblings();
    return QWidget::event(event);
}

void QtGraphicControl::stackBelowWindowedSiblings()
{
    if (!parentWidget())
        return;
    // Siblings are stacked in the order of the parent's children, the last one on top.
    for (QObject *sibling : parentWidget()->children()) {
        auto *widget = qobject_cast<QWidget *>(sibling);
        if (widget && widget != this && !qobject_cast<QtGraphicControl *>(widget)) {
            stackUnder(widget);
            return;
        }
    }
}
