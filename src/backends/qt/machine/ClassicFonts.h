// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Machine.h"

// The fonts that serve the three classic faces ("MS Sans Serif", "Courier New", "Times New
// Roman"): the program registers them itself from the files the inputs name, so that what
// it shows does not depend on whatever else a machine has installed. Where those files are
// missing, the system's own font configuration finds the closest faces it has.
namespace ClassicFonts {

// Before the application object exists: the program's own font configuration where the
// scalable fonts are installed; a missing package named in one line on standard error.
void useOwnConfiguration(const Machine::Inputs &inputs);

// Maps the classic faces to the fonts that stand in for them, registering the bitmap face's
// file; once the application object exists.
void registerFaces(const Machine::Inputs &inputs);

// The Qt font that serves a classic face at a character height in pixels on a screen of this
// pixel ratio. The classic sans-serif face is a bitmap with a 13-pixel cell only, so on a
// scaled screen, where its glyphs would stay small between stretched advances, a scalable face
// of the same kind takes its place.
QFont font(const QString &face, int height, bool bold, bool italic, qreal devicePixelRatio);

} // namespace ClassicFonts
