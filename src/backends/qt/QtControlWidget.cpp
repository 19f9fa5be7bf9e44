// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtControlWidget.h"

#include "Caption.h"
#include "QtGroupBox.h"
#include "QtTypes.h"
#include "TBitBtn.h"
#include "TShape.h"
#include "TextControl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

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

Qt::Alignment toQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

void paintText(QPainter &painter, const TControl &control, const QRect &rect)
{
    const auto &text = dynamic_cast<const TextCaption &>(control);
    painter.fillRect(rect, toQColor(control.parentColor()));
    painter.setPen(toQColor(control.font().color));
    // An italic descender may reach below the font's nominal descent; the control's own
    // edges still bound it.
    painter.drawText(toQRect(text.textArea()),
        int(toQtAlignment(text.alignment()) | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
        toQString(text.caption()));
}

void paintPanel(QPainter &painter, const TControl &panel, const QRect &box)
{
    painter.fillRect(box, toQColor(panel.parentColor()));
    painter.setPen(toQColor(clBtnHighlight));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(toQColor(clBtnShadow));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

// Draws a caption, its '&'-marked letter underlined.
void drawCaption(
    QPainter &painter, const QRect &rect, Qt::Alignment alignment, const String &caption)
{
    const int flags = int(alignment) | Qt::TextHideMnemonic;
    const QString marked = toQString(caption);
    painter.drawText(rect, flags, marked);
    const std::size_t place = Caption::acceleratorPlace(caption);
    if (place == std::u16string_view::npos)
        return;
    const QString plain = toQString(Caption::plain(caption));
    // The marked letter's underline: the font's line width thick, at the font's underline
    // position below the baseline, under the letter's advance. Qt draws its own a pixel
    // higher from 6.11 on; this keeps the classic place on every version.
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect text = metrics.boundingRect(rect, flags, marked);
    const int left = metrics.horizontalAdvance(plain.left(qsizetype(place)));
    const int right = metrics.horizontalAdvance(plain.left(qsizetype(place) + 1));
    painter.fillRect(text.left() + left, text.top() + metrics.ascent() + metrics.underlinePos(),
        right - left, metrics.lineWidth(), painter.pen().color());
}

// The stock pictures are drawn as vectors on a 16-unit grid, so they stay sharp at any
// scale: a red ring with a bar for "No", a door with an arrow leading out for "Close".
void paintGlyph(QPainter &painter, TBitBtnKind kind, const QRect &box)
{
    painter.save();
    painter.translate(box.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case bkNo: {
        painter.setPen(QPen(QColor(192, 0, 0), 2.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
        break;
    }
    case bkClose: {
        // Door frame and the door standing open towards the viewer.
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRect(QRectF(5.5, 1.5, 9, 13));
        QPainterPath door;
        door.moveTo(5.5, 1.5);
        door.lineTo(10.5, 3.5);
        door.lineTo(10.5, 16);
        door.lineTo(5.5, 14.5);
        door.closeSubpath();
        painter.setBrush(QColor(128, 128, 0));
        painter.drawPath(door);
        // The arrow points out of the door, to the left.
        painter.setPen(QPen(QColor(0, 128, 0), 1.6));
        painter.drawLine(QPointF(1, 8), QPointF(5, 8));
        painter.drawLine(QPointF(1, 8), QPointF(3.2, 5.8));
        painter.drawLine(QPointF(1, 8), QPointF(3.2, 10.2));
        break;
    }
    case bkCustom:
        break;
    }
    painter.restore();
}

void paintButton(QPainter &painter, const TButton &button, const QRect &whole)
{
    QRect box = whole;
    painter.fillRect(box, toQColor(clBtnFace));
    // The button with the focus is the default button: a black frame around the bevel.
    const bool focused = button.focused();
    if (focused) {
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        box.adjust(1, 1, -1, -1);
    }
    if (button.isDown()) {
        painter.setPen(toQColor(clBtnShadow));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        drawEdge(painter, box, toQColor(clBtnHighlight), toQColor(cl3DDkShadow));
        drawEdge(painter, box.adjusted(1, 1, -1, -1), toQColor(cl3DLight), toQColor(clBtnShadow));
    }
    const QPoint pressOffset = button.isDown() ? QPoint(1, 1) : QPoint();
    const QRect content = whole.adjusted(4, 4, -4, -4).translated(pressOffset);
    const QColor text = toQColor(button.font().color);
    painter.setPen(text);
    if (const auto *bitBtn = dynamic_cast<const TBitBtn *>(&button)) {
        const TBitBtn::Arrangement arrangement
            = bitBtn->arrange({ content.left(), content.top(), content.width(), content.height() });
        if (arrangement.glyph.width > 0)
            paintGlyph(painter, bitBtn->kind(), toQRect(arrangement.glyph));
        painter.setPen(text);
        drawCaption(painter, toQRect(arrangement.caption), Qt::AlignLeft | Qt::AlignVCenter,
            bitBtn->shownCaption());
    } else {
        drawCaption(painter, content, Qt::AlignCenter, button.shownCaption());
    }
    if (focused) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.drawRect(whole.adjusted(4, 4, -5, -5));
    }
}

// Fills the disc inscribed in the square row by row, each row's span computed at its pixel
// centres and rounded the same way on both sides, so that the disc is symmetric.
void fillDisc(QPainter &painter, const QRect &square, const QColor &color)
{
    const qreal radius = square.width() / 2.0;
    for (int row = 0; row < square.height(); ++row) {
        const qreal fromCentre = row + 0.5 - radius;
        const qreal halfWidth = std::sqrt(qMax(0.0, radius * radius - fromCentre * fromCentre));
        const int inset = qRound(radius - halfWidth);
        if (2 * inset < square.width())
            painter.fillRect(
                square.left() + inset, square.top() + row, square.width() - 2 * inset, 1, color);
    }
}

// On a scaled screen the circle's square may begin between two device pixels, and a pen of
// a fractional width leaves gaps and doubled pixels on its outline. So the square is put on
// whole device pixels and outline and fill are drawn there as two discs, the outline as
// thick as the scale factor rounded. The square keeps its centre on the nearest whole or
// half device pixel, so that circles with one centre (a lamp in its ring) keep it.
void paintScaledCircle(QPainter &painter, const QRect &circle, const QColor &brush)
{
    const qreal scale = painter.deviceTransform().m11();
    const QRectF square = painter.deviceTransform().mapRect(QRectF(circle));
    const int doubledCentreX = qRound(square.center().x() * 2);
    const int doubledCentreY = qRound(square.center().y() * 2);
    // A centre on a whole pixel takes an even diameter, one on a half pixel an odd one; the
    // disc stays within the pixels the shape covers.
    const int parity = doubledCentreX % 2;
    int diameter = int(square.width());
    if (diameter % 2 != parity)
        --diameter;
    // Vertically, a centre that does not suit the diameter moves down by half a pixel.
    const QRect onPixels(
        (doubledCentreX - diameter) / 2, (doubledCentreY - diameter + 1) / 2, diameter, diameter);
    const int outline = qMax(1, qRound(scale));
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    fillDisc(painter, onPixels, Qt::black);
    fillDisc(painter, onPixels.adjusted(outline, outline, -outline, -outline), brush);
}

void paintShape(QPainter &painter, const TShape &shape)
{
    const QRect figure = toQRect(shape.figureBounds());
    const QColor brush = toQColor(shape.brushColor());
    // A scaled screen, or an image painted at a scale.
    if (shape.shape() == stCircle && !qFuzzyCompare(painter.deviceTransform().m11(), 1.0)) {
        paintScaledCircle(painter, figure, brush);
        return;
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush);
    // The outline is drawn on the outermost pixels of the figure, not outside it.
    if (shape.shape() == stCircle)
        painter.drawEllipse(figure.adjusted(0, 0, -1, -1));
    else
        painter.drawRect(figure.adjusted(0, 0, -1, -1));
}

Backend::Point toPoint(const QPointF &point)
{
    return { int(std::floor(point.x())), int(std::floor(point.y())) };
}

} // namespace

Backend::KeyEvent toKeyEvent(const QKeyEvent &event)
{
    using Backend::Key;
    Backend::KeyEvent key;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    key.modifiers = { bool(modifiers & Qt::ShiftModifier), bool(modifiers & Qt::ControlModifier),
        bool(modifiers & Qt::AltModifier), bool(modifiers & Qt::MetaModifier) };
    key.autoRepeat = event.isAutoRepeat();
    switch (event.key()) {
    case Qt::Key_Tab:
        key.key = Key::Tab;
        break;
    case Qt::Key_Backtab:
        key.key = Key::Tab;
        key.modifiers.shift = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.key = Key::Enter;
        break;
    case Qt::Key_Space:
        key.key = Key::Space;
        break;
    case Qt::Key_Escape:
        key.key = Key::Escape;
        break;
    case Qt::Key_Left:
        key.key = Key::Left;
        break;
    case Qt::Key_Up:
        key.key = Key::Up;
        break;
    case Qt::Key_Right:
        key.key = Key::Right;
        break;
    case Qt::Key_Down:
        key.key = Key::Down;
        break;
    default:
        // A character key's code is the character it types, whatever Alt does to the text.
        if (event.key() >= 0x20 && event.key() < 0x10000)
            key.character = char16_t(event.key());
        else if (!event.text().isEmpty())
            key.character = event.text().at(0).unicode();
        break;
    }
    return key;
}

QtControlWidget::QtControlWidget(TControl &control, Backend::PeerKind kind)
    : m_control(control)
    , m_kind(kind)
{
    setFocusPolicy(kind == Backend::PeerKind::Button ? Qt::StrongFocus : Qt::NoFocus);
    // Buttons and panels paint every pixel of their rectangles: Qt need not paint what lies
    // beneath them first, whenever it repaints (a press and a release each repaint a button).
    if (kind == Backend::PeerKind::Button || kind == Backend::PeerKind::Panel)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

TControl *QtControlWidget::controlOf(const QObject *object)
{
    if (const auto *widget = qobject_cast<const QtControlWidget *>(object))
        return &widget->control();
    if (const auto *groupBox = qobject_cast<const QtGroupBox *>(object))
        return &groupBox->control();
    return nullptr;
}

bool QtControlWidget::isGraphic() const
{
    return m_kind == Backend::PeerKind::Label || m_kind == Backend::PeerKind::Shape;
}

void QtControlWidget::stackBelowWindowedSiblings()
{
    if (!isGraphic() || !parentWidget())
        return;
    // Siblings are stacked in the order of the parent's children, the last one on top.
    for (QObject *sibling : parentWidget()->children()) {
        auto *widget = qobject_cast<QWidget *>(sibling);
        const auto *control = qobject_cast<QtControlWidget *>(widget);
        if (widget && widget != this && !(control && control->isGraphic())) {
            stackUnder(widget);
            return;
        }
    }
}

bool QtControlWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        stackBelowWindowedSiblings();
    return QWidget::event(event);
}

// Tab is the control layer's: it reaches keyPressEvent.
bool QtControlWidget::focusNextPrevChild(bool)
{
    return false;
}

void QtControlWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (m_kind) {
    case Backend::PeerKind::Label:
    case Backend::PeerKind::StaticText:
        paintText(painter, m_control, rect());
        break;
    case Backend::PeerKind::Panel:
        paintPanel(painter, m_control, rect());
        break;
    case Backend::PeerKind::Button:
        paintButton(painter, static_cast<const TButton &>(m_control), rect());
        break;
    case Backend::PeerKind::Shape:
        paintShape(painter, static_cast<const TShape &>(m_control));
        break;
    case Backend::PeerKind::GroupBox:
        break;
    }
}

void QtControlWidget::keyPressEvent(QKeyEvent *event)
{
    m_control.keyPress(toKeyEvent(*event));
}

void QtControlWidget::keyReleaseEvent(QKeyEvent *event)
{
    m_control.keyRelease(toKeyEvent(*event));
}

void QtControlWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_control.pointerPress(toPoint(event->position()));
}

void QtControlWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        m_control.pointerMove(toPoint(event->position()));
}

void QtControlWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_control.pointerRelease(toPoint(event->position()));
}

void QtControlWidget::focusInEvent(QFocusEvent *event)
{
    m_control.focusChanged(true);
    QWidget::focusInEvent(event);
}

void QtControlWidget::focusOutEvent(QFocusEvent *event)
{
    m_control.focusChanged(false);
    QWidget::focusOutEvent(event);
}

void QtControlWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_control.fontMetricsChanged();
    QWidget::changeEvent(event);
}
