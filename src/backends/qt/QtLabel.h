// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtGraphicControl.h"
#include "TextControl.h"

// The widget of a TLabel (see there): a caption exactly as large as its text.
class QtLabel : public TextControl<QtGraphicControl>
{
    Q_OBJECT

public:
    explicit QtLabel(QWidget *parent = nullptr);

protected:
    void adjustBounds() override;
};
