// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include "TForm.h"
#include "TPanel.h"
#include "TShape.h"
#include "TextCaption.h"

#include <QAccessibleWidget>

namespace {

// A text as it is read: with the caption that names it, if any ("Hex: 80").
QString spokenCaption(const TextCaption &text)
{
    const TextCaption *naming = TextCaption::of(text.labelledBy());
    if (!naming)
        return text.caption();
    QString name = naming->caption().trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name + QStringLiteral(": ") + text.caption();
}

class AccessibleText : public QAccessibleWidget
{
public:
    explicit AccessibleText(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return spokenCaption(*TextCaption::of(widget()));
        return QAccessibleWidget::text(kind);
    }
};

// A shape nobody named is decoration (a ring drawn around another shape, say): a screen reader
// would only announce an unnamed image.
bool isDecoration(const QAccessibleInterface *node)
{
    const auto *shape = qobject_cast<const TShape *>(node->object());
    return shape && shape->accessibleName().isEmpty();
}

// A panel as assistive technology sees it: its controls, without their decoration.
class AccessiblePanel : public QAccessibleWidget
{
public:
    explicit AccessiblePanel(QWidget *widget)
        : QAccessibleWidget(widget)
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

QAccessibleInterface *classicControls(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (TextCaption::of(widget))
        return new AccessibleText(widget);
    if (qobject_cast<TShape *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (qobject_cast<TPanel *>(widget))
        return new AccessiblePanel(widget);
    if (qobject_cast<TForm *>(widget) && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    QAccessible::installFactory(classicControls);
}

} // namespace Accessibility
