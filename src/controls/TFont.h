// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colors.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// A font as the window's layout names it: a classic face name, a character height in
// pixels, a style and a colour. The three classic faces are served by fonts the program
// registers itself from known files, so that what it shows does not depend on whatever
// else a machine has installed.
struct TFont
{
    QString name = QStringLiteral("MS Sans Serif");
    int height = 11; // character height in pixels, internal leading excluded
    bool bold = false;
    bool italic = false;
    QColor color = clWindowText;

    // The Qt font that renders this face at this size.
    QFont toQFont() const;

    // Gives the widget this font and makes its text colour the font's colour.
    void applyTo(QWidget *widget) const;

    // The character height of a size given in points, on a screen of 96 pixels per inch.
    static int pointsToPixels(int points);

    // Replaces the system's font configuration by the program's own, before the
    // application object exists: the faces come only from the Liberation fonts' folder (read
    // from fontconfig's cache of it) and the file registered below, and the rendering
    // settings are fixed. That spares reading the whole system configuration and scanning
    // font files at every start, and keeps what the program shows the same on every machine.
    static void useOwnFontConfiguration();

    // Maps the classic faces to the fonts that stand in for them, registering the bitmap
    // face's file; call once after the application object exists. Faces whose fonts are
    // missing fall back to whatever fontconfig matches for their names.
    static void registerClassicFaces();
};
