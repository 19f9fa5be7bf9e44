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
// else a machine has installed. Where those files are missing, the system's own font
// configuration finds the closest faces it has, and the program says which package is
// missing.
struct TFont
{
    // Where the fonts that serve the classic faces are installed.
    struct Files
    {
        QString bitmapSansSerif; // the classic sans-serif face itself (package fonts-wine)
        QString scalableFolder; // its scalable stand-in, serif and monospaced (fonts-liberation)
    };
    static Files files;

    QString name = QStringLiteral("MS Sans Serif");
    int height = 11; // character height in pixels, internal leading excluded
    bool bold = false;
    bool italic = false;
    QColor color = clWindowText;

    // The Qt font that renders this face at this size on a screen of this pixel ratio.
    QFont toQFont(qreal devicePixelRatio = 1.0) const;

    // Gives the widget this font and makes its text colour the font's colour.
    void applyTo(QWidget *widget) const;

    // Gives the window and its controls the fonts that serve their faces best on a screen
    // of this pixel ratio: the classic sans-serif face is a bitmap with a 13-pixel cell
    // only, so on a scaled screen, where its glyphs would stay small between stretched
    // advances, a scalable face of the same kind takes its place.
    static void followScreen(QWidget *window, qreal devicePixelRatio);

    // The character height of a size given in points, on a screen of 96 pixels per inch.
    static int pointsToPixels(int points);

    // Replaces the system's font configuration by the program's own, before the
    // application object exists: the faces come only from the scalable fonts' folder (read
    // from fontconfig's cache of it) and the file registered below, and the rendering
    // settings are fixed. That spares reading the whole system configuration and scanning
    // font files at every start, and keeps what the program shows the same on every machine.
    // Where the scalable fonts are missing, the system's configuration stays. A missing
    // package is named in one line on standard error.
    static void useOwnFontConfiguration();

    // Maps the classic faces to the fonts that stand in for them, registering the bitmap
    // face's file; call once after the application object exists.
    static void registerClassicFaces();
};
