// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

#include "application.xpm"
#include "window.xpm"

// An XPM picture, as the program's icon files write it: one character per pixel, colours
// as #RRGGBB or None.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows from the top
};

Picture decode(const char *const *xpm)
{
    Picture picture;
    int colours = 0;
    int perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &picture.width, &picture.height, &colours, &perPixel) != 4
        || perPixel != 1)
        return {};
    std::map<char, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string line = xpm[i];
        const std::string value = line.substr(line.find(" c ") + 3);
        palette[line[0]] = value[0] == '#'
            ? 0xFF000000u | std::uint32_t(std::strtoul(value.c_str() + 1, nullptr, 16))
            : 0u;
    }
    picture.pixels.reserve(std::size_t(picture.width) * std::size_t(picture.height));
    for (int row = 0; row < picture.height; ++row) {
        const char *line = xpm[1 + colours + row];
        for (int column = 0; column < picture.width; ++column)
            picture.pixels.push_back(palette[line[column]]);
    }
    return picture;
}

} // namespace

namespace Icons {

HICON load(const String &name, int size)
{
    const char *const *xpm = name == u"window" ? window_xpm
        : name == u"application"                 ? application_xpm
                                                 : nullptr;
    if (!xpm)
        return nullptr;
    const Picture picture = decode(xpm);
    if (picture.pixels.empty() || size <= 0)
        return nullptr;

    BITMAPV5HEADER header {};
    header.bV5Size = sizeof(header);
    header.bV5Width = size;
    header.bV5Height = -size; // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&header),
        DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    // Scaled to the size the system asks for, pixel by nearest pixel.
    auto *out = static_cast<std::uint32_t *>(bits);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            out[y * size + x] = picture.pixels[std::size_t(y * picture.height / size * picture.width
                + x * picture.width / size)];
    }
    // The alpha channel decides what is transparent; the mask is there because icons have one.
    const std::vector<std::uint8_t> noMask(std::size_t((size + 15) / 16 * 2 * size), 0);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, noMask.data());
    ICONINFO info { TRUE, 0, 0, mask, colour };
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

} // namespace Icons
