// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QScrollArea>

class QScreen;
class TForm;

// The widget of a TForm: a scroll area whose client area carries the controls and paints
// the window's background brush. It opens wholly on its screen, keeps its designed outer
// size once the window manager has framed it, and gives its controls the fonts that serve
// their faces on the screen it is on. Keys no control has taken, and the wheel, go to the
// window.
class QtForm : public QScrollArea
{
    Q_OBJECT

public:
    // The frame of a classic sizeable window, assumed until the real frame is known.
    static constexpr QMargins ClassicFrame { 4, 23, 4, 4 };

    explicit QtForm(TForm &form);

    TForm &form() const { return m_form; }

    // The parent of the window's own controls.
    QWidget *client() const { return m_client; }

    // Outer position and size, frame included, at which the window opens.
    QRect designedBounds() const { return m_designedBounds; }
    void setDesignedBounds(const QRect &bounds);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateScrollRange();
    void fitToRealFrame();
    void followScreen(const QScreen *screen);

    TForm &m_form;
    QWidget *m_client = nullptr;
    QRect m_designedBounds;
    bool m_shownBefore = false;
    bool m_fittedToRealFrame = false;
};
