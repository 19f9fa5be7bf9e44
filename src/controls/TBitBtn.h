// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TButton.h"

enum TBitBtnKind { bkCustom, bkNo, bkClose };

// A push button with a small picture left of its caption, 4 pixels apart, the two
// centred together. Its kind picks a stock picture and a role: a "No" button is the
// window's cancel button; a "Close" button brings the caption "S&chließen" when it has
// none of its own, and closes its window when clicked.
class TBitBtn : public TButton
{
public:
    static constexpr int GlyphSize = 16;
    static constexpr int Spacing = 4;

    explicit TBitBtn(TComponent *owner);

    TBitBtnKind kind() const { return m_kind; }
    void setKind(TBitBtnKind kind);

    void Click() override;
    String shownCaption() const override;

    // Where the kind's stock picture and the caption go, centred together on the button;
    // content is the button's inside, the caption's width is as it is painted.
    struct Arrangement
    {
        Backend::Rect glyph; // empty where the kind has none
        Backend::Rect caption;
    };
    Arrangement arrange(const Backend::Rect &content) const;

protected:
    void paintContent(Backend::Painter &painter, const Backend::Rect &content) const override;

private:
    TBitBtnKind m_kind = bkCustom;
};
