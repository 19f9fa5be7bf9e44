// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include "TForm.h"
#include "TLabel.h"
#include "TShape.h"
#include "TStaticText.h"

#include <QAccessibleWidget>

namespace {

template <class Text> QString spokenCaption(const Text *text)
{
    const QString caption = text->caption();
    const QWidget *labeller = text->labelledBy();
    const auto *naming = qobject_cast<const TStaticText *>(labeller);
    if (!naming)
        return caption;
    QString name = naming->caption().trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name + QStringLiteral(": ") + caption;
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
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto *label = qobject_cast<const TLabel *>(widget()))
                return spokenCaption(label);
            if (const auto *text = qobject_cast<const TStaticText *>(widget()))
                return spokenCaption(text);
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *classicControls(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (qobject_cast<TLabel *>(widget) || qobject_cast<TStaticText *>(widget))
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
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(classicControls);
        installed = true;
    }
}

} // namespace Accessibility
