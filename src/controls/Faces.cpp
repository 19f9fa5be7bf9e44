// SPDX-License-Identifier: GPL-3.0-or-later
#include "Faces.h"

#include <cmath>

namespace Faces {

bool standInServes(const TFont &font, double scale)
{
    return font.name == BitmapFace && std::abs(scale - 1.0) > 1e-9;
}

int classicSampleWidth(const TFont &font)
{
    if (font.name != BitmapFace || font.height != 11 || font.italic)
        return 0;
    return font.bold ? 421 : 350;
}

double fittedHeight(const TFont &font, double scale, double scaledHeight, double sampleWidth)
{
    const double allowed = classicSampleWidth(font) * scale;
    if (allowed <= 0 || sampleWidth <= allowed * 1.05)
        return scaledHeight;
    // At scale 2 the regular face allows 700, so a sample 770 wide cuts height 22 to 20.
    return scaledHeight * allowed / sampleWidth;
}

} // namespace Faces
