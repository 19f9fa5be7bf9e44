// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TFont.h"

#include <QFont>
#include <QMetaType>

#include <optional>

class QWidget;

Q_DECLARE_METATYPE(TFont)

// A classic font on Qt: which Qt font serves a face on a given screen is the machine's
// set-up (Machine::font).
namespace QtFont {

// The Qt font that renders this face at this size on a screen of this pixel ratio.
QFont toQFont(const TFont &font, qreal devicePixelRatio = 1.0);

// Gives the widget this font, for the screen it is on, and makes its text colour the
// font's colour; the widget keeps it, so that its font can follow the screen.
void applyTo(const TFont &font, QWidget *widget);

// The font last applied to the widget, if any.
std::optional<TFont> of(const QWidget *widget);

} // namespace QtFont
