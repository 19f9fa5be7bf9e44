// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The set-up of the machine the program runs on, so that it looks and behaves the same on
// every one. Like the display and the font configuration it sets up, it is the process's:
// set up once, before the application object exists, and told when that object has opened
// the display and when its event loop has ended.
namespace Machine {

struct Inputs
{
    QString programName; // begins every line the program writes
    QString bitmapSansSerifFile; // the classic sans-serif face itself (package fonts-wine)
    // Where its scalable stand-ins (sans, serif, mono: the Liberation fonts) may be
    // installed; the first folder that has them serves.
    QStringList scalableFontFolders;
};

// Before the application object exists: the program's own font configuration
// (ClassicFonts), Qt's messages held while the display opens (DisplayOpening).
void setUp(const Inputs &inputs);
bool isSetUp();

// Once the application object has opened the display: the held messages written out, a
// screen reader's noise dropped (BridgeMessages), the classic faces registered, held keys
// reported as repeated presses (KeyRepeat).
void displayOpened();

// The Qt font that serves a classic face at a character height in pixels (ClassicFonts): the
// face's own, or where standIn, the scalable face of the same kind that stands in for a
// bitmap face on a scaled screen.
QFont font(const QString &face, int height, bool bold, bool italic, bool standIn);

// Once the event loop has ended with this status. Where the platform's teardown can hang,
// the process ends here, with that status.
void eventLoopEnded(int status);

} // namespace Machine
