// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The classic named colours the window uses, and the two system colours it relies on.
// The system colours take the values of a default desktop of the classic kind; the button
// face must differ from silver, which a layout uses as a colour of its own.
inline const QColor clSilver { 192, 192, 192 };
inline const QColor clRed { 255, 0, 0 };
inline const QColor clWhite { 255, 255, 255 };
inline const QColor clNavy { 0, 0, 128 };
inline const QColor clMaroon { 128, 0, 0 };
inline const QColor clGreen { 0, 128, 0 };
inline const QColor clBlack { 0, 0, 0 };
inline const QColor clBtnFace { 240, 240, 240 };
inline const QColor clWindowText { 0, 0, 0 };

// Colours a button or a frame is shaded with.
inline const QColor clBtnHighlight { 255, 255, 255 };
inline const QColor cl3DLight { 227, 227, 227 };
inline const QColor clBtnShadow { 160, 160, 160 };
inline const QColor cl3DDkShadow { 105, 105, 105 };

// Resolves a colour written by name in the window's layout ("clNavy").
std::optional<QColor> colorByName(const QString &name);
