// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include "QtControlWidget.h"
#include "QtForm.h"
#include "QtTypes.h"
#include "TButton.h"
#include "TShape.h"
#include "TextControl.h"

#include <QAccessibleWidget>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QHash>
#include <QPointer>
#endif

namespace {

TControl &controlOf(const QWidget *widget)
{
    return *QtControlWidget::controlOf(widget);
}

// A control's interface: the name, description and place the control layer gives it.
class AccessibleControl : public QAccessibleWidget
{
public:
    AccessibleControl(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return toQString(control().accessibleName());
        case QAccessible::Description:
            return toQString(control().accessibleDescription());
        default:
            return QAccessibleWidget::text(kind);
        }
    }

protected:
    TControl &control() const { return controlOf(widget()); }
};

// A label or static text, or a group box with its title. Its name says what it is ("Hex: 8
// 0"); its text is what it shows, as it is spoken ("8 0" for "80"), which a screen reader
// reading the window line by line finds beside the caption that names it, and a group box's
// title on the line where it shows, not as tall as the box. A text given a name of its own
// ("2 hoch 7" for a "2") has no text to read: the name says more than what it shows. The
// text cannot be edited, selected or scrolled.
class AccessibleText : public AccessibleControl, public QAccessibleTextInterface
{
public:
    AccessibleText(QWidget *widget, QAccessible::Role role)
        : AccessibleControl(widget, role)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && control().givenAccessibleName().empty())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using AccessibleControl::text;

    QString text(int startOffset, int endOffset) const override
    {
        return toQString(caption().spokenCaption()).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(caption().spokenCaption().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect inControl = toQRect(caption().characterBounds(std::size_t(offset)));
        return { widget()->mapToGlobal(inControl.topLeft()), inControl.size() };
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }

    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    int selectionCount() const override { return 0; }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    void scrollToSubstring(int, int) override { }

private:
    const TextCaption &caption() const { return dynamic_cast<const TextCaption &>(control()); }
};

// A classic button: pressed to act, or where it switches something on and off, a toggle that
// is checked while on.
class AccessibleButton : public AccessibleControl
{
public:
    explicit AccessibleButton(QWidget *widget)
        : AccessibleControl(widget, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button().isToggle();
        state.checked = button().isToggle() && button().isToggledOn();
        return state;
    }

    QStringList actionNames() const override
    {
        return { button().isToggle() ? toggleAction() : pressAction() };
    }

    void doAction(const QString &name) override
    {
        if (actionNames().contains(name))
            button().Click();
    }

private:
    TButton &button() const { return static_cast<TButton &>(control()); }
};

// A shape is an image as large as what it paints: a circle's square, not the whole control
// (a lamp's 16 × 16 pixels, not its 16 × 65), so that a screen reader reading the window line
// by line finds it on the line where it shows.
class AccessibleShape : public AccessibleControl
{
public:
    explicit AccessibleShape(QWidget *widget)
        : AccessibleControl(widget, QAccessible::Graphic)
    {
    }

    QRect rect() const override
    {
        const QRect figure = toQRect(static_cast<const TShape &>(control()).figureBounds());
        return { widget()->mapToGlobal(figure.topLeft()), figure.size() };
    }
};

// Decoration (a ring drawn around another shape, say) is left out: a screen reader would only
// announce an unnamed image.
bool isDecoration(const QAccessibleInterface *node)
{
    const TControl *control = QtControlWidget::controlOf(node->object());
    return control && control->isDecoration();
}

// A panel as assistive technology sees it: its controls, without their decoration.
class AccessiblePanel : public AccessibleControl
{
public:
    explicit AccessiblePanel(QWidget *widget)
        : AccessibleControl(widget, QAccessible::Client)
    {
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override { return shownChildren().value(index); }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> shownChildren() const
    {
        QList<QAccessibleInterface *> shown;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *node = QAccessibleWidget::child(i);
            if (node && !isDecoration(node))
                shown << node;
        }
        return shown;
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcements: a notification of the window is shown for a moment
// instead, which screen readers speak when it is shown. It takes no room on the screen.
class Announcement : public QAccessibleInterface
{
public:
    explicit Announcement(QWidget *window)
        : m_window(window)
    {
    }

    void setMessage(const QString &message) { m_message = message; }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_window);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? m_message : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> m_window;
    QString m_message;
};

QHash<const QWidget *, QAccessible::Id> &announcements()
{
    static QHash<const QWidget *, QAccessible::Id> ids;
    return ids;
}

// The window's announcement; one that a closed window left at the same address is dropped.
Announcement *announcementOf(const QWidget *window)
{
    const auto id = announcements().constFind(window);
    if (id == announcements().cend())
        return nullptr;
    auto *announcement = static_cast<Announcement *>(QAccessible::accessibleInterface(*id));
    if (announcement->isValid())
        return announcement;
    QAccessible::deleteAccessibleInterface(*id);
    announcements().erase(id);
    return nullptr;
}

// A window as assistive technology sees it: its controls, and its announcement where it has
// made one.
class AccessibleWindow : public QAccessibleWidget
{
public:
    explicit AccessibleWindow(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Window)
    {
    }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + (announcementOf(widget()) ? 1 : 0);
    }

    QAccessibleInterface *child(int index) const override
    {
        if (index == QAccessibleWidget::childCount())
            return announcementOf(widget());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child == announcementOf(widget()))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
};

#endif

QAccessibleInterface *classicControls(const QString &, QObject *object)
{
    if (const auto *control = qobject_cast<QtControlWidget *>(object)) {
        QWidget *widget = static_cast<QWidget *>(object);
        switch (control->kind()) {
        case Backend::PeerKind::Label:
        case Backend::PeerKind::StaticText:
            return new AccessibleText(widget, QAccessible::StaticText);
        case Backend::PeerKind::Button:
            return new AccessibleButton(widget);
        case Backend::PeerKind::Shape:
            return new AccessibleShape(widget);
        case Backend::PeerKind::Panel:
            return new AccessiblePanel(widget);
        case Backend::PeerKind::GroupBox:
            return new AccessibleText(widget, QAccessible::Grouping);
        }
        return nullptr;
    }
    auto *form = qobject_cast<QtForm *>(object);
    if (form && form->isWindow())
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        return new AccessibleWindow(form);
#else
        return new QAccessibleWidget(form, QAccessible::Window);
#endif
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    QAccessible::installFactory(classicControls);
}

void changed(QWidget *widget, Backend::AccessibleChange change)
{
    if (!widget || !QAccessible::isActive())
        return;
    switch (change) {
    case Backend::AccessibleChange::Name: {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case Backend::AccessibleChange::Description: {
        QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case Backend::AccessibleChange::Pressed:
    case Backend::AccessibleChange::Checked: {
        QAccessible::State state;
        (change == Backend::AccessibleChange::Pressed ? state.pressed : state.checked) = true;
        QAccessibleStateChangeEvent event(widget, state);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case Backend::AccessibleChange::Visibility: // Qt tells of a widget shown or hidden
        break;
    }
}

void announce(QWidget *window, const QString &message)
{
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(window, message);
    QAccessible::updateAccessibility(&announcement);
#else
    Announcement *announcement = announcementOf(window);
    if (!announcement) {
        announcement = new Announcement(window);
        announcements().insert(window, QAccessible::registerAccessibleInterface(announcement));
    }
    announcement->setMessage(message);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

} // namespace Accessibility
