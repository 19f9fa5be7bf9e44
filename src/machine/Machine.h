// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The set-up of the machine the program runs on, so that it looks and behaves the same on
// every one: the program's own font configuration and the faces that serve the classic
// fonts (on unscaled and scaled screens, and where a font package is missing), held keys
// reported as repeated presses, one plain line where no display can be opened, and no
// warnings about what a screen reader does. One
// machine per process: create it before the application object, and tell it when the
// application object has opened the display.
class Machine
{
public:
    struct Inputs
    {
        QString programName; // begins every line the program writes
        QString bitmapSansSerifFile; // the classic sans-serif face itself (package fonts-wine)
        // Where its scalable stand-ins (sans, serif, mono: the Liberation fonts) may be
        // installed; the first folder that has them serves.
        QStringList scalableFontFolders;
    };

    // Before the application object exists: replaces the system's font configuration by the
    // program's own where the scalable fonts are installed, names a missing font package in
    // one line on standard error, and holds Qt's messages back while the display opens.
    explicit Machine(const Inputs &inputs);
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // Once the application object has opened the display: the held messages written out,
    // a screen reader's noise in Qt's messages dropped, the classic faces registered, held
    // keys reported as repeated presses.
    void displayOpened();

    // The Qt font that serves a classic face at a character height in pixels on a screen of
    // this pixel ratio. The classic sans-serif face is a bitmap with a 13-pixel cell only,
    // so on a scaled screen, where its glyphs would stay small between stretched advances, a
    // scalable face of the same kind takes its place.
    static QFont font(
        const QString &face, int height, bool bold, bool italic, qreal devicePixelRatio);

private:
    Inputs m_inputs;
};
