// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtButton.h"

#include "Caption.h"
#include "QtPeers.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

namespace {

// Draws a one-pixel rectangle along the inside of box: light on top and left, dark on
// the bottom and right.
void drawEdge(QPainter &painter, const QRect &box, const QColor &light, const QColor &dark)
{
    // Filled rectangles rather than lines: the same pixels, without the line stroker's cost
    // in every repaint of a button.
    painter.fillRect(box.left(), box.top(), box.width() - 1, 1, light);
    painter.fillRect(box.left(), box.top(), 1, box.height() - 1, light);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, dark);
    painter.fillRect(box.right(), box.top(), 1, box.height(), dark);
}

} // namespace

QtButton::QtButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel of its rectangle is painted here: Qt need not paint the parent beneath it
    // first, whenever it repaints (a press and a release each repaint it at once).
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(DefaultWidth, DefaultHeight);
}

void QtButton::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // Our own text, not Qt's mnemonic shortcut: the window decides who gets a typed letter.
    setText(toQString(Caption::plain(fromQString(m_caption))));
    update();
}

void QtButton::setToggledOn(bool on)
{
    const bool changed = !m_toggle || on != m_toggledOn;
    m_toggle = true;
    m_toggledOn = on;
    if (!changed)
        return;
    QAccessible::State state;
    state.checked = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
}

int QtButton::acceleratorKey() const
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    return mnemonic.isEmpty() ? 0 : int(mnemonic[0].key());
}

void QtButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect box = rect();
    painter.fillRect(box, palette().button());
    // The button with the focus is the default button: a black frame around the bevel.
    if (hasFocus()) {
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        box.adjust(1, 1, -1, -1);
    }
    if (isDown()) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        drawEdge(painter, box, palette().color(QPalette::Light), palette().color(QPalette::Shadow));
        drawEdge(painter, box.adjusted(1, 1, -1, -1), palette().color(QPalette::Midlight),
            palette().color(QPalette::Mid));
    }
    const QPoint pressOffset = isDown() ? QPoint(1, 1) : QPoint();
    paintContent(painter, rect().adjusted(4, 4, -4, -4).translated(pressOffset));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

void QtButton::paintContent(QPainter &painter, const QRect &contentRect)
{
    painter.setPen(palette().color(QPalette::ButtonText));
    drawCaption(painter, contentRect, Qt::AlignCenter, m_caption);
}

void QtButton::drawCaption(
    QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &caption)
{
    const int flags = int(alignment) | Qt::TextHideMnemonic;
    painter.drawText(rect, flags, caption);
    const String marked = fromQString(caption);
    const std::size_t place = Caption::acceleratorPlace(marked);
    if (place == std::u16string_view::npos)
        return;
    const QString plain = toQString(Caption::plain(marked));
    // The marked letter's underline: the font's line width thick, at the font's underline
    // position below the baseline, under the letter's advance. Qt draws its own a pixel
    // higher from 6.11 on; this keeps the classic place on every version.
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect text = metrics.boundingRect(rect, flags, caption);
    const int left = metrics.horizontalAdvance(plain.left(qsizetype(place)));
    const int right = metrics.horizontalAdvance(plain.left(qsizetype(place) + 1));
    painter.fillRect(text.left() + left, text.top() + metrics.ascent() + metrics.underlinePos(),
        right - left, metrics.lineWidth(), painter.pen().color());
}

void QtButton::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            click();
            return;
        }
        break;
    case Qt::Key_Space:
        // Repeats of a held Space change nothing; its release clicks.
        if (!m_spaceHeld) {
            m_spaceHeld = true;
            setDown(true);
        }
        return;
    case Qt::Key_Escape:
        if (modifiers == Qt::NoModifier) {
            if (isDown()) {
                setDown(false);
                m_mousePressCancelled = QGuiApplication::mouseButtons() & Qt::LeftButton;
            }
            event->ignore(); // on to the window's cancel button
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

void QtButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space) {
        QAbstractButton::keyReleaseEvent(event);
        return;
    }
    if (event->isAutoRepeat() || !m_spaceHeld)
        return;
    m_spaceHeld = false;
    // Up already when Esc ended the press.
    if (isDown()) {
        setDown(false);
        click();
    }
}

void QtButton::focusOutEvent(QFocusEvent *event)
{
    m_spaceHeld = false;
    QAbstractButton::focusOutEvent(event);
}

void QtButton::mousePressEvent(QMouseEvent *event)
{
    m_mousePressCancelled = false;
    QAbstractButton::mousePressEvent(event);
}

void QtButton::mouseMoveEvent(QMouseEvent *event)
{
    // Moving back onto the button would press it again.
    if (m_mousePressCancelled)
        return;
    QAbstractButton::mouseMoveEvent(event);
}

void QtButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_mousePressCancelled = false;
    // The button is up, so the release ends the press without a click.
    QAbstractButton::mouseReleaseEvent(event);
}
