// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colors.h"

#include <QHash>

std::optional<QColor> colorByName(const QString &name)
{
    static const QHash<QString, QColor> named {
        { QStringLiteral("clSilver"), clSilver },
        { QStringLiteral("clRed"), clRed },
        { QStringLiteral("clWhite"), clWhite },
        { QStringLiteral("clNavy"), clNavy },
        { QStringLiteral("clMaroon"), clMaroon },
        { QStringLiteral("clGreen"), clGreen },
        { QStringLiteral("clBlack"), clBlack },
        { QStringLiteral("clBtnFace"), clBtnFace },
        { QStringLiteral("clWindowText"), clWindowText },
    };
    const auto it = named.constFind(name);
    if (it == named.cend())
        return std::nullopt;
    return *it;
}
