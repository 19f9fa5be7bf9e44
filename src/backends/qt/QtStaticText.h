// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextControl.h"

#include <QWidget>

// The widget of a TStaticText (see there): a caption with a margin of two pixels.
class QtStaticText : public TextControl<QWidget>
{
    Q_OBJECT

public:
    static constexpr int Margin = 2;

    explicit QtStaticText(QWidget *parent = nullptr);

protected:
    QMargins textMargins() const override { return { Margin, Margin, Margin, Margin }; }
    void adjustBounds() override { resize(sizeHint()); }
};
