// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QScrollArea>

class QScreen;
class QtButton;

// The widget of a TForm (see there): a scroll area whose client area carries the controls
// and paints the window's background brush. A typed letter with Ctrl or Meta clicks no
// button.
class QtForm : public QScrollArea
{
    Q_OBJECT

public:
    // The frame of a classic sizeable window, assumed until the real frame is known.
    static constexpr QMargins ClassicFrame { 4, 23, 4, 4 };

    explicit QtForm(QWidget *parent = nullptr);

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
    QtButton *buttonFor(const QKeyEvent *event) const;

    QWidget *m_client = nullptr;
    QRect m_designedBounds;
    bool m_shownBefore = false;
    bool m_fittedToRealFrame = false;
};
