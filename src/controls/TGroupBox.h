// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TControl.h"

// A titled, etched frame around related buttons. It is never a tab stop itself; the
// buttons inside it are.
class TGroupBox : public TWinControl
{
public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 105;

    explicit TGroupBox(TComponent *owner);

    String caption() const { return m_caption; }
    void setCaption(const String &caption);

    String accessibleName() const override;
    void paint(Backend::Painter &painter) const override;

private:
    String m_caption;
};
