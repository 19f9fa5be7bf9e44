// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TFont.h"

#include <string_view>

// Which face draws a font at a screen's scale, the same on every platform. The classic
// sans-serif face has bitmaps for an unscaled screen only: at any other scale (125 %, 150 %,
// 200 % …) an outline face made to its metrics stands in for it, as in the desktops' own
// dialogs, so that texts are smooth rather than blocky or blurred. Each platform names its
// stand-in (Liberation Sans, Microsoft Sans Serif). The other classic faces are outlines and
// draw themselves at every scale.
namespace Faces {

inline constexpr std::u16string_view BitmapFace = u"MS Sans Serif";

// Whether the stand-in draws this font at that scale (device pixels to a layout pixel).
bool standInServes(const TFont &font, double scale);

// A line of everyday German, with digits and punctuation, by whose width the stand-in is
// fitted, and its width in the bitmaps (8 points, a character height of 11 pixels), regular
// and bold; 0 for a font the bitmaps do not draw.
inline constexpr std::u16string_view SizingSample
    = u"Franz jagt im komplett verwahrlosten Taxi quer durch Bayern: 0123456789";
int classicSampleWidth(const TFont &font);

// The height to draw the stand-in at, in device pixels, given its height at the scale and
// how wide it draws the sample there: as it is where that is within 5 % of the bitmaps'
// width scaled (Liberation Sans is, at every scale), else smaller, to that width, so that
// texts keep the room the layout leaves them (a few pixels between some of them); never
// larger.
double fittedHeight(const TFont &font, double scale, double scaledHeight, double sampleWidth);

} // namespace Faces
