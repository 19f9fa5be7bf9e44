// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include <cmath>

namespace NumberText {

QString decimal(qint64 value)
{
    return QString::number(value);
}

QString hex(qint64 value, int minDigits)
{
    return QString::number(static_cast<quint64>(value), 16)
        .toUpper()
        .rightJustified(minDigits, QLatin1Char('0'));
}

QString fixed(double value, int precision, int decimals)
{
    if (!std::isfinite(value) || std::abs(value) >= std::pow(10.0, precision))
        return general(value);
    // Half-way cases round away from zero, as a learner would write them by hand.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

QString general(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15).toUpper();
    // Qt writes "1E+20" and "1E-05"; the exponent here carries no plus sign and no zero-fill.
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        const QString mantissa = text.left(e);
        const int exponent = text.mid(e + 1).toInt();
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return text;
}

std::optional<qint32> toInt32(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return value;
}

} // namespace NumberText
