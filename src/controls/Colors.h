// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A colour: 24-bit RGB, stored as 0x00BBGGRR, or one of the system's colours, which the
// platform decides (the high byte 0xFF, the low byte the system colour's index).
using TColor = std::uint32_t;

constexpr TColor rgbColor(int red, int green, int blue)
{
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}
constexpr int redOf(TColor color)
{
    return int(color & 0xFF);
}
constexpr int greenOf(TColor color)
{
    return int(color >> 8 & 0xFF);
}
constexpr int blueOf(TColor color)
{
    return int(color >> 16 & 0xFF);
}

constexpr TColor SystemColor = 0xFF000000;
constexpr bool isSystemColor(TColor color)
{
    return (color & 0xFF000000) == SystemColor;
}
constexpr int systemColorIndex(TColor color)
{
    return int(color & 0xFF);
}

// The named colours the window uses.
inline constexpr TColor clBlack = rgbColor(0, 0, 0);
inline constexpr TColor clMaroon = rgbColor(128, 0, 0);
inline constexpr TColor clGreen = rgbColor(0, 128, 0);
inline constexpr TColor clNavy = rgbColor(0, 0, 128);
inline constexpr TColor clSilver = rgbColor(192, 192, 192);
inline constexpr TColor clRed = rgbColor(255, 0, 0);
inline constexpr TColor clWhite = rgbColor(255, 255, 255);

// The system colours the controls are painted in, by the index the system knows them by.
inline constexpr TColor clWindowText = SystemColor | 8;
inline constexpr TColor clHighlight = SystemColor | 13;
inline constexpr TColor clBtnFace = SystemColor | 15;
inline constexpr TColor clBtnShadow = SystemColor | 16;
inline constexpr TColor clBtnText = SystemColor | 18;
inline constexpr TColor clBtnHighlight = SystemColor | 20;
inline constexpr TColor cl3DDkShadow = SystemColor | 21;
inline constexpr TColor cl3DLight = SystemColor | 22;

// The colour itself: a system colour as a desktop of Windows 10's default scheme has it, for
// the platforms that have no such colours of their own.
TColor withDefaultSystemColors(TColor color);

// Resolves a colour written by name in the window's layout ("clNavy").
std::optional<TColor> colorByName(std::u16string_view name);
