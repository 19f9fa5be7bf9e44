// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include "TForm.h"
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

QAccessibleInterface *classicControls(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (TextCaption::of(widget))
        return new AccessibleText(widget);
    if (qobject_cast<TShape *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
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
