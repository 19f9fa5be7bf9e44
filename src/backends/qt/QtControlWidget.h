// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

#include <QWidget>

class TControl;

// The widget that shows a label, static text, panel, button or shape: it paints the control
// from the control's own state, in the classic look, and hands the user's keys, pointer and
// focus to it, translated. A graphic control's widget lies beneath every windowed sibling,
// and among its kind in the order they were created, later ones on top.
class QtControlWidget : public QWidget
{
    Q_OBJECT

public:
    QtControlWidget(TControl &control, const Backend::PeerTraits &traits);

    TControl &control() const { return m_control; }

    // The control's widget, or null where the widget shows no control.
    static TControl *controlOf(const QObject *object);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool isGraphic() const { return !m_traits.windowed; }
    void stackBelowWindowedSiblings();

    TControl &m_control;
    const Backend::PeerTraits m_traits;
};

// A key as the control layer knows it.
Backend::KeyEvent toKeyEvent(const QKeyEvent &event);
