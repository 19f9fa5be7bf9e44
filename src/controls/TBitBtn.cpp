// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBitBtn.h"

#include "Caption.h"
#include "TForm.h"

// Adds a stock picture and a role to the plain button. The kind decides the picture, the caption
// used when none is set, and what happens beyond OnClick. Measuring and painting share arrange, so
// both agree on where things go.
TBitBtn::TBitBtn(TComponent *owner)
    : TButton(owner)
{
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // This also clears the cancel role for the other kinds, whatever setCancel was given before.
    setCancel(kind == bkNo);
    showCaption();
}

TBitBtn::Arrangement TBitBtn::arrange(const Backend::Rect &content) const
{
    const int textWidth = peer().textExtent(Caption::plain(shownCaption())).width;
    const bool hasGlyph = m_kind != bkCustom;
    const int glyphWidth = hasGlyph ? GlyphSize + Spacing : 0;
    // With a content width of 67 and a text width of 27, the picture and gap take 20, leaving 10
    // on the left: the picture starts at 10 and the caption at 30 from the content's edge.
    const int left = content.left + (content.width - glyphWidth - textWidth) / 2;
    Arrangement arrangement;
    if (hasGlyph)
        arrangement.glyph
            = { left, content.top + (content.height - GlyphSize) / 2, GlyphSize, GlyphSize };
    arrangement.caption = { left + glyphWidth, content.top, textWidth + 1, content.height };
    return arrangement;
}

void TBitBtn::Click()
{
    // The OnClick handler runs before the window is asked to close.
    TButton::Click();
    if (m_kind != bkClose)
        return;
    if (TForm *form = parentForm())
        form->close();
}

String TBitBtn::shownCaption() const
{
    if (!caption().empty())
        return caption();
    switch (m_kind) {
    case bkNo:
        return u"&Nein";
    case bkClose:
        return u"S&chließen";
    case bkCustom:
        break;
    }
    return {};
}

void TBitBtn::paintContent(Backend::Painter &painter, const Backend::Rect &content) const
{
    const Arrangement arrangement = arrange(content);
    if (m_kind != bkCustom)
        painter.glyph(
            m_kind == bkNo ? Backend::Glyph::No : Backend::Glyph::Close, arrangement.glyph);
    painter.text(arrangement.caption, shownCaption(), font(), { taLeftJustify, true, true });
}
