// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFont.h"

#include "Machine.h"

#include <QVariant>
#include <QWidget>

namespace {

// Puts a classic font on a Qt widget as a font and three palette colours, and keeps the classic
// values in a dynamic property, from which they are read back exactly.
const char FontProperty[] = "classicFont";

} // namespace

QFont TFont::toQFont(qreal devicePixelRatio) const
{
    return Machine::font(name, height, bold, italic, devicePixelRatio);
}

void TFont::applyTo(QWidget *widget) const
{
    widget->setProperty(FontProperty, QVariant::fromValue(*this));
    widget->setFont(toQFont(widget->devicePixelRatioF()));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

std::optional<TFont> TFont::of(const QWidget *widget)
{
    const QVariant font = widget->property(FontProperty);
    if (!font.canConvert<TFont>())
        return std::nullopt;
    return font.value<TFont>();
}

int TFont::pointsToPixels(int points)
{
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points give 804 / 72, so 11.
    return (points * 96 + 36) / 72;
}
