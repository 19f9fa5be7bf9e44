// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QScrollArea>

class QScreen;
class TButton;

// A classic top-level window. Its controls live on the client area, which keeps the
// designed layout whatever the window's size: nothing is anchored, and when the window is
// smaller than what its controls cover, scroll bars appear and the whole content scrolls.
// The client area paints itself with the window's background brush, which may differ from
// the window's colour that its controls inherit.
//
// Keyboard: Tab walks the tab stops in the order the controls' tab orders give, parent by
// parent; the first tab stop has the focus when the window opens; Esc clicks the cancel
// button; a typed letter (alone, with Shift or with Alt, never with Ctrl) clicks the
// button whose caption marks that letter.
class TForm : public QScrollArea
{
    Q_OBJECT

public:
    // The frame of a classic sizeable window, assumed until the real frame is known.
    static constexpr QMargins ClassicFrame { 4, 23, 4, 4 };

    explicit TForm(QWidget *parent = nullptr);

    // The parent of the window's own controls.
    QWidget *client() const { return m_client; }

    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Outer position and size, frame included, at which the window opens.
    QRect designedBounds() const { return m_designedBounds; }
    void setDesignedBounds(const QRect &bounds);

    QColor brushColor() const;
    void setBrushColor(const QColor &color);

    // The position of a control among its siblings when tabbing; controls without one
    // follow those with one, in the order they were created.
    static void setTabOrderIndex(QWidget *control, int tabOrder);

    // The tab stops in the order Tab visits them.
    QList<QWidget *> tabStops() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void arrangeTabOrder(const QList<QWidget *> &stops);
    void updateScrollRange();
    void fitToRealFrame();
    void followScreen(const QScreen *screen);
    TButton *buttonFor(const QKeyEvent *event) const;

    QWidget *m_client = nullptr;
    QRect m_designedBounds;
    bool m_shownBefore = false;
    bool m_fittedToRealFrame = false;
};
