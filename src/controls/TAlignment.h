// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Horizontal alignment of a caption within its control.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
