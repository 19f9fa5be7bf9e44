// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtForm.h"

#include "QtButton.h"
#include "QtFont.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

namespace {

const char TabOrderProperty[] = "tabOrder";

// The client area: paints the window's background brush behind the controls.
class FormClient : public QWidget
{
public:
    using QWidget::QWidget;

    QColor brushColor;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), brushColor); }
};

bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->isHidden();
}

// Depth first, each parent's children ordered by their tab order.
void collectTabStops(const QWidget *parent, QList<QWidget *> &stops)
{
    QList<QWidget *> children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        const QVariant orderA = a->property(TabOrderProperty);
        const QVariant orderB = b->property(TabOrderProperty);
        if (orderA.isValid() != orderB.isValid())
            return orderA.isValid();
        return orderA.isValid() && orderA.toInt() < orderB.toInt();
    });
    for (QWidget *child : std::as_const(children)) {
        if (isTabStop(child))
            stops << child;
        collectTabStops(child, stops);
    }
}

// Where the window fits the available area of its screen, it opens wholly on it: at its
// designed place where that fits, moved in no further than needed where not. A window
// larger than the area opens at the area's top left corner, its title bar in reach.
QPoint placeOnScreen(const QRect &bounds)
{
    const QScreen *screen = QGuiApplication::screenAt(bounds.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return bounds.topLeft();
    const QRect area = screen->availableGeometry();
    return { qMax(area.left(), qMin(bounds.left(), area.right() + 1 - bounds.width())),
        qMax(area.top(), qMin(bounds.top(), area.bottom() + 1 - bounds.height())) };
}

} // namespace

QtForm::QtForm(QWidget *parent)
    : QScrollArea(parent)
    , m_client(new FormClient)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(m_client);
    setBrushColor(palette().color(QPalette::Window));
}

void QtForm::setDesignedBounds(const QRect &bounds)
{
    m_designedBounds = bounds;
    move(placeOnScreen(bounds));
    resize(bounds.size().shrunkBy(ClassicFrame));
}

QColor QtForm::brushColor() const
{
    return static_cast<FormClient *>(m_client)->brushColor;
}

void QtForm::setBrushColor(const QColor &color)
{
    static_cast<FormClient *>(m_client)->brushColor = color;
    m_client->update();
}

void QtForm::setTabOrderIndex(QWidget *control, int tabOrder)
{
    control->setProperty(TabOrderProperty, tabOrder);
}

QList<QWidget *> QtForm::tabStops() const
{
    QList<QWidget *> stops;
    collectTabStops(m_client, stops);
    return stops;
}

void QtForm::arrangeTabOrder(const QList<QWidget *> &stops)
{
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void QtForm::updateScrollRange()
{
    // The scroll range reaches to the right and bottom edges of the furthest control.
    QRect extent;
    for (const QWidget *child : m_client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        extent |= child->geometry();
    m_client->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

void QtForm::showEvent(QShowEvent *event)
{
    if (!m_shownBefore) {
        m_shownBefore = true;
        updateScrollRange();
        const QList<QWidget *> stops = tabStops();
        arrangeTabOrder(stops);
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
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

QtButton *QtForm::buttonFor(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QList<QtButton *> buttons = m_client->findChildren<QtButton *>();
    const auto usable
        = [](const QtButton *button) { return button->isEnabled() && button->isVisible(); };
    if (event->key() == Qt::Key_Escape) {
        if (modifiers != Qt::NoModifier)
            return nullptr;
        for (QtButton *button : buttons)
            if (button->isCancel() && usable(button))
                return button;
        return nullptr;
    }
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return nullptr;
    for (QtButton *button : buttons)
        if (button->acceleratorKey() == event->key() && usable(button))
            return button;
    return nullptr;
}

void QtForm::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control has no use for arrive here.
    if (QtButton *button = buttonFor(event)) {
        button->click();
        return;
    }
    // Not the scroll area's keys: the content scrolls only with the scroll bars.
    event->ignore();
}
