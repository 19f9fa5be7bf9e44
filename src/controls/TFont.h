// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colors.h"

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QString>

#include <optional>

class QWidget;

// A font as the window's layout names it: a classic face name, a character height in
// pixels, a style and a colour. Which font serves the face on a given screen is the
// machine's set-up (Machine::font).
struct TFont
{
    QString name = QStringLiteral("MS Sans Serif");
    int height = 11; // character height in pixels, internal leading excluded
    bool bold = false;
    bool italic = false;
    QColor color = clWindowText;

    // The Qt font that renders this face at this size on a screen of this pixel ratio.
    QFont toQFont(qreal devicePixelRatio = 1.0) const;

    // Gives the widget this font, for the screen it is on, and makes its text colour the
    // font's colour; the widget keeps it, so that its font can follow the screen.
    void applyTo(QWidget *widget) const;

    // The font last applied to the widget, if any.
    static std::optional<TFont> of(const QWidget *widget);

    // The character height of a size given in points, on a screen of 96 pixels per inch.
    static int pointsToPixels(int points);
};
Q_DECLARE_METATYPE(TFont)
