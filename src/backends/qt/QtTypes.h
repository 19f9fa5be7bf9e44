// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"
#include "Colors.h"
#include "String.h"

#include <QColor>
#include <QRect>
#include <QString>

// The control layer's types as Qt's.

inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

inline String fromQString(const QString &text)
{
    return text.toStdU16String();
}

inline QRect toQRect(const Backend::Rect &rect)
{
    return { rect.left, rect.top, rect.width, rect.height };
}

inline Backend::Rect toRect(const QRect &rect)
{
    return { rect.x(), rect.y(), rect.width(), rect.height() };
}

inline Backend::Modifiers toModifiers(Qt::KeyboardModifiers modifiers)
{
    return { bool(modifiers & Qt::ShiftModifier), bool(modifiers & Qt::ControlModifier),
        bool(modifiers & Qt::AltModifier), bool(modifiers & Qt::MetaModifier) };
}

// A colour as Qt paints it, a system colour resolved to the classic desktop's.
QColor toQColor(TColor color);
