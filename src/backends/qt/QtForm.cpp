// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtForm.h"

#include "Placement.h"
#include "QtControlWidget.h"
#include "QtFont.h"
#include "QtPainter.h"
#include "QtTypes.h"
#include "TForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

namespace {

// The client area: paints the window's background brush behind the controls.
class FormClient : public QWidget
{
public:
    explicit FormClient(const TForm &form)
        : m_form(form)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QtPainter drawing(painter, *this);
        m_form.draw(drawing);
    }

private:
    const TForm &m_form;
};

// Where the window opens on the available area of its screen (Placement::onArea).
QPoint placeOnScreen(const QRect &bounds)
{
    const QScreen *screen = QGuiApplication::screenAt(bounds.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return bounds.topLeft();
    const Backend::Point place
        = Placement::onArea(toRect(bounds), toRect(screen->availableGeometry()));
    return { place.x, place.y };
}

} // namespace

QtForm::QtForm(TForm &form)
    : m_form(form)
    , m_client(new FormClient(form))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    for (QScrollBar *bar : { horizontalScrollBar(), verticalScrollBar() }) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(Placement::LineStep);
    }
    setWidgetResizable(true);
    setWidget(m_client);
}

void QtForm::setDesignedBounds(const QRect &bounds)
{
    m_designedBounds = bounds;
    move(placeOnScreen(bounds));
    resize(bounds.size().shrunkBy(ClassicFrame));
}

void QtForm::updateScrollRange()
{
    const Backend::Size extent = m_form.contentExtent();
    m_client->setMinimumSize(extent.width, extent.height);
}

void QtForm::showEvent(QShowEvent *event)
{
    if (!m_shownBefore) {
        m_shownBefore = true;
        updateScrollRange();
        // The fonts follow the screen the window is on.
        followScreen(windowHandle()->screen());
        connect(windowHandle(), &QWindow::screenChanged, this, &QtForm::followScreen);
    }
    QScrollArea::showEvent(event);
}

// Gives the window and its controls the fonts that serve their faces on this screen; only
// the family and size change, where they differ.
void QtForm::followScreen(const QScreen *screen)
{
    QList<QWidget *> widgets = findChildren<QWidget *>();
    widgets.prepend(this);
    for (QWidget *widget : std::as_const(widgets)) {
        const std::optional<TFont> classic = QtFont::of(widget);
        if (!classic)
            continue;
        const QFont served = QtFont::toQFont(*classic, screen->devicePixelRatio());
        QFont font = widget->font();
        if (font.families() != served.families()) {
            font.setFamilies(served.families());
            font.setPixelSize(served.pixelSize());
            widget->setFont(font);
        }
    }
}

void QtForm::wheelEvent(QWheelEvent *event)
{
    Backend::WheelEvent wheel;
    wheel.away = event->angleDelta().y();
    wheel.left = event->angleDelta().x();
    wheel.modifiers = toModifiers(event->modifiers());
    wheel.lines = wheel.characters = QApplication::wheelScrollLines();
    m_form.wheel(wheel);
    event->accept();
}

bool QtForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
        fitToRealFrame();
        break;
    default:
        break;
    }
    return QScrollArea::event(event);
}

// Once the window manager has framed the window, its real frame replaces the classic one
// assumed so far, so that the outer size is the designed one.
void QtForm::fitToRealFrame()
{
    if (m_fittedToRealFrame || !m_designedBounds.isValid() || !windowHandle()
        || windowState() != Qt::WindowNoState)
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    m_fittedToRealFrame = true;
    if (frame != ClassicFrame)
        resize(m_designedBounds.size().shrunkBy(frame));
}

// Tab is the control layer's: it reaches keyPressEvent.
bool QtForm::focusNextPrevChild(bool)
{
    return false;
}

// Keys that no control has taken: the content scrolls only with the scroll bars.
void QtForm::keyPressEvent(QKeyEvent *event)
{
    m_form.keyPress(toKeyEvent(*event));
}

void QtForm::keyReleaseEvent(QKeyEvent *event)
{
    m_form.keyRelease(toKeyEvent(*event));
}
