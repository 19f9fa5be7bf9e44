// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colors.h"
#include "QtBitBtn.h"
#include "QtForm.h"
#include "QtGroupBox.h"
#include "QtLabel.h"
#include "QtPanel.h"
#include "QtShape.h"
#include "QtStaticText.h"
#include "String.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TStaticText.h"

#include <QColor>
#include <QPointer>
#include <QString>

// On Qt, a control is shown by a widget. The widget usually goes with its parent widget,
// before the control; one that is still there when the control goes goes with it.
struct ControlPeer
{
    explicit ControlPeer(QWidget *widget)
        : widget(widget)
    {
    }
    ~ControlPeer() { delete widget; }

    QPointer<QWidget> widget;
};

inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

inline String fromQString(const QString &text)
{
    return text.toStdU16String();
}

// A colour as Qt paints it, a system colour resolved to the classic desktop's.
QColor toQColor(TColor color);

// The widget that shows a control, as its own class.
template <class Widget = QWidget> Widget *widgetOf(const TControl *control)
{
    return static_cast<Widget *>(control->peer().widget.data());
}

inline QWidget *qt(const TControl *control)
{
    return widgetOf(control);
}
inline QtLabel *qt(const TLabel *control)
{
    return widgetOf<QtLabel>(control);
}
inline QtStaticText *qt(const TStaticText *control)
{
    return widgetOf<QtStaticText>(control);
}
inline QtPanel *qt(const TPanel *control)
{
    return widgetOf<QtPanel>(control);
}
inline QtGroupBox *qt(const TGroupBox *control)
{
    return widgetOf<QtGroupBox>(control);
}
inline QtButton *qt(const TButton *control)
{
    return widgetOf<QtButton>(control);
}
inline QtBitBtn *qt(const TBitBtn *control)
{
    return widgetOf<QtBitBtn>(control);
}
inline QtShape *qt(const TShape *control)
{
    return widgetOf<QtShape>(control);
}
inline QtForm *qt(const TForm *control)
{
    return widgetOf<QtForm>(control);
}
