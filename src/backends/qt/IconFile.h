// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The icon in an image file whose suffix names its format ("xpm", "png" …).
QIcon iconFromFile(const QString &path);
