// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// A classic push button. It is a tab stop and takes the focus when pressed with the
// mouse; while it has the focus it is drawn as the default button, with a black frame and
// a dotted focus rectangle. Enter clicks it on key-down (and on every auto-repeat) when
// no Shift, Ctrl or Alt is held; Space clicks it once, on release, however long it was
// held. The arrow keys move the focus to the previous or next tab stop, as in a classic
// dialog. Esc ends a press of the mouse or of Space without a click; without modifiers it
// then goes on to the window, which clicks its cancel button.
//
// The caption may mark an accelerator with '&' ("S&chließen"); the window clicks the
// button when that letter is typed. A cancel button is clicked by Esc.
class TButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 75;
    static constexpr int DefaultHeight = 25;

    explicit TButton(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // The key of the caption's accelerator letter, or 0 when it has none.
    int acceleratorKey() const;

    bool isCancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QSize sizeHint() const override { return { DefaultWidth, DefaultHeight }; }

    // A button that switches something on and off is told so for assistive technology,
    // which then announces it as a toggle with its state; nothing changes on the screen.
    bool isToggle() const { return m_toggle; }
    bool isToggledOn() const { return m_toggledOn; }
    void setToggledOn(bool on);

protected:
    // The caption that is painted; a button kind may supply one when none is set.
    virtual QString displayedCaption() const { return m_caption; }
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

    // Tells the toolkit (and assistive technology) the caption as it reads, without '&'.
    void captionChanged();

private:
    QString m_caption;
    bool m_cancel = false;
    bool m_spaceHeld = false;
    // Esc ended the mouse press: the button stays up until the mouse button is released.
    bool m_mousePressCancelled = false;
    int m_tag = 0;
    bool m_toggle = false;
    bool m_toggledOn = false;
};
