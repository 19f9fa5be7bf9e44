// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// The widget of a TButton (see there), with the keyboard and the look of a classic push
// button. The arrow keys move the focus to the previous or next tab stop, as in a classic
// dialog. Esc ends a press of the mouse or of Space without a click; without modifiers it
// then goes on to the window, which clicks its cancel button.
class QtButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 75;
    static constexpr int DefaultHeight = 25;

    explicit QtButton(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // The key of the caption's accelerator letter, or 0 when it has none.
    int acceleratorKey() const;

    bool isCancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

    QSize sizeHint() const override { return { DefaultWidth, DefaultHeight }; }

    // A button that switches something on and off is told so for assistive technology,
    // which then announces it as a toggle with its state; nothing changes on the screen.
    bool isToggle() const { return m_toggle; }
    bool isToggledOn() const { return m_toggledOn; }
    void setToggledOn(bool on);

protected:
    // Paints what the button shows inside its bevel.
    virtual void paintContent(QPainter &painter, const QRect &contentRect);
    // Draws a caption in the painter's pen, its '&'-marked letter underlined.
    static void drawCaption(
        QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &caption);

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    bool m_cancel = false;
    bool m_spaceHeld = false;
    // Esc ended the mouse press: the button stays up until the mouse button is released.
    bool m_mousePressCancelled = false;
    bool m_toggle = false;
    bool m_toggledOn = false;
};
