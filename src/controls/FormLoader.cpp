// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormLoader.h"

#include "Colors.h"
#include "IconFile.h"
#include "TBitBtn.h"
#include "TFont.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TStaticText.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>

namespace {

[[noreturn]] void layoutError(const QString &message)
{
    qFatal("Window layout: %s", qUtf8Printable(message));
}

QColor colorOf(const QJsonValue &value)
{
    const auto color = colorByName(value.toString());
    if (!color)
        layoutError(QStringLiteral("unknown colour \"%1\"").arg(value.toString()));
    return *color;
}

TFont fontOf(const QJsonObject &json)
{
    TFont font;
    font.name = json[u"name"].toString(font.name);
    font.height = json[u"height"].toInt(font.height);
    for (const QJsonValue style : json[u"style"].toArray()) {
        if (style.toString() == u"bold")
            font.bold = true;
        else if (style.toString() == u"italic")
            font.italic = true;
        else
            layoutError(QStringLiteral("unknown font style \"%1\"").arg(style.toString()));
    }
    if (json.contains(u"color"))
        font.color = colorOf(json[u"color"]);
    return font;
}

Qt::Alignment alignmentOf(const QJsonValue &value)
{
    static const QHash<QString, Qt::Alignment> alignments {
        { QStringLiteral("taLeftJustify"), Qt::AlignLeft },
        { QStringLiteral("taCenter"), Qt::AlignHCenter },
        { QStringLiteral("taRightJustify"), Qt::AlignRight },
    };
    const auto it = alignments.constFind(value.toString());
    if (it == alignments.cend())
        layoutError(QStringLiteral("unknown alignment \"%1\"").arg(value.toString()));
    return *it;
}

TBitBtn::Kind bitBtnKindOf(const QJsonValue &value)
{
    static const QHash<QString, TBitBtn::Kind> kinds {
        { QStringLiteral("bkCustom"), TBitBtn::Kind::Custom },
        { QStringLiteral("bkNo"), TBitBtn::Kind::No },
        { QStringLiteral("bkClose"), TBitBtn::Kind::Close },
    };
    const auto it = kinds.constFind(value.toString());
    if (it == kinds.cend())
        layoutError(QStringLiteral("unknown button kind \"%1\"").arg(value.toString()));
    return *it;
}

QMetaMethod handlerOf(TForm *form, const QJsonValue &name)
{
    const QByteArray signature = name.toString().toLatin1() + "(QObject*)";
    const int index = form->metaObject()->indexOfMethod(signature.constData());
    if (index < 0)
        layoutError(QStringLiteral("the window has no handler %1").arg(QLatin1String(signature)));
    return form->metaObject()->method(index);
}

void runHandler(TForm *form, const QMetaMethod &handler, QObject *sender)
{
    handler.invoke(form, Qt::DirectConnection, Q_ARG(QObject *, sender));
}

QWidget *createControl(const QString &kind, QWidget *parent)
{
    if (kind == u"TPanel")
        return new TPanel(parent);
    if (kind == u"TLabel")
        return new TLabel(parent);
    if (kind == u"TStaticText")
        return new TStaticText(parent);
    if (kind == u"TGroupBox")
        return new TGroupBox(parent);
    if (kind == u"TButton")
        return new TButton(parent);
    if (kind == u"TBitBtn")
        return new TBitBtn(parent);
    if (kind == u"TShape")
        return new TShape(parent);
    layoutError(QStringLiteral("unknown control kind \"%1\"").arg(kind));
}

// The text of a label or static text, where the layout gives something only they have.
TextCaption *textOf(QWidget *control, const char *missing)
{
    TextCaption *text = TextCaption::of(control);
    if (!text)
        layoutError(QStringLiteral("%1 %2").arg(control->objectName(), QLatin1String(missing)));
    return text;
}

void setCaption(QWidget *control, const QString &caption)
{
    if (TextCaption *text = TextCaption::of(control))
        text->setCaption(caption);
    else if (auto *box = qobject_cast<TGroupBox *>(control))
        box->setCaption(caption);
    else if (auto *button = qobject_cast<TButton *>(control))
        button->setCaption(caption);
    else
        layoutError(QStringLiteral("%1 has no caption").arg(control->objectName()));
}

void bindField(TForm *form, QWidget *control)
{
    const QByteArray name = control->objectName().toLatin1();
    const int index = form->metaObject()->indexOfProperty(name.constData());
    if (index < 0)
        layoutError(QStringLiteral("the window has no field %1").arg(control->objectName()));
    const QMetaProperty field = form->metaObject()->property(index);
    if (!field.write(form, QVariant::fromValue(static_cast<QObject *>(control)))
        || field.read(form).value<QObject *>() != control)
        layoutError(
            QStringLiteral("%1 does not fit the type of its field").arg(control->objectName()));
}

void createControls(TForm *form, const QJsonArray &controls)
{
    QHash<QString, QWidget *> byName { { form->objectName(), form->client() } };
    for (const QJsonValue value : controls) {
        const QJsonObject json = value.toObject();
        const QString name = json[u"name"].toString();
        QWidget *parent = byName.value(json[u"parent"].toString());
        if (!parent)
            layoutError(QStringLiteral("%1: unknown parent").arg(name));

        QWidget *control = createControl(json[u"kind"].toString(), parent);
        control->setObjectName(name);
        byName.insert(name, control);
        if (json.contains(u"font"))
            fontOf(json[u"font"].toObject()).applyTo(control);
        if (auto *bitBtn = qobject_cast<TBitBtn *>(control); bitBtn && json.contains(u"bitBtnKind"))
            bitBtn->setKind(bitBtnKindOf(json[u"bitBtnKind"]));
        if (json.contains(u"alignment"))
            textOf(control, "has no alignment")->setAlignment(alignmentOf(json[u"alignment"]));
        control->setGeometry(json[u"left"].toInt(), json[u"top"].toInt(),
            json[u"width"].toInt(control->width()), json[u"height"].toInt(control->height()));
        // Captions come last: a control that sizes itself does so for its final font.
        if (json.contains(u"caption"))
            setCaption(control, json[u"caption"].toString());
        if (json.contains(u"tabOrder"))
            TForm::setTabOrderIndex(control, json[u"tabOrder"].toInt());
        if (json.contains(u"onClick")) {
            auto *button = qobject_cast<TButton *>(control);
            if (!button)
                layoutError(QStringLiteral("%1 cannot be clicked").arg(name));
            const QMetaMethod handler = handlerOf(form, json[u"onClick"]);
            QObject::connect(button, &QAbstractButton::clicked, form,
                [form, handler, button] { runHandler(form, handler, button); });
        }
        bindField(form, control);
    }
    // A caption may name a text that comes before it, so names are resolved last.
    for (const QJsonValue value : controls) {
        const QJsonObject json = value.toObject();
        if (!json.contains(u"labelledBy"))
            continue;
        QWidget *labeller = byName.value(json[u"labelledBy"].toString());
        if (!labeller)
            layoutError(QStringLiteral("%1: unknown labelledBy").arg(json[u"name"].toString()));
        textOf(byName.value(json[u"name"].toString()), "cannot be labelled")
            ->setLabelledBy(labeller);
    }
}

} // namespace

namespace FormLoader {

void load(TForm *form, const QString &layoutPath)
{
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly))
        layoutError(QStringLiteral("cannot read %1").arg(layoutPath));
    QJsonParseError parseError;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        layoutError(QStringLiteral("%1: %2").arg(layoutPath, parseError.errorString()));

    const QString className = json[u"class"].toString();
    if (!className.isEmpty() && className != QLatin1String(form->metaObject()->className()))
        layoutError(QStringLiteral("%1 is a layout for %2").arg(layoutPath, className));
    form->setObjectName(json[u"name"].toString());
    form->setCaption(json[u"caption"].toString());
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, colorOf(json[u"color"]));
    form->setPalette(palette);
    fontOf(json[u"font"].toObject()).applyTo(form);
    if (json.contains(u"icon"))
        form->setWindowIcon(iconFromFile(json[u"icon"].toString()));
    form->setDesignedBounds(QRect(json[u"left"].toInt(), json[u"top"].toInt(),
        json[u"width"].toInt(), json[u"height"].toInt()));

    createControls(form, json[u"controls"].toArray());

    if (json.contains(u"onCreate"))
        runHandler(form, handlerOf(form, json[u"onCreate"]), form);
}

} // namespace FormLoader
