// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Caption.h"
#include "TControl.h"

// A caption a control shows as text (a label's, a static text's, a group box's title), as it
// is shown and as a screen reader reads it (see TextControl::setSpelledOut).
class TextCaption
{
public:
    virtual String caption() const = 0;
    virtual String spokenCaption() const = 0;

protected:
    ~TextCaption() = default;
};

// What labels and static texts share, on whichever kind of control each is built: a one-line
// caption in the control's font and colour over an opaque rectangle in its parent's colour,
// and a size that follows the text, plus a margin on every side, whenever caption or font
// change. Its left and top edges stay; a right-justified one keeps its right edge instead
// where it says so (keepsRightEdge).
template <class Base> class TextControl : public Base, public TextCaption
{
public:
    String caption() const override { return m_caption; }
    void setCaption(const String &caption)
    {
        if (caption == m_caption)
            return;
        m_caption = caption;
        fitToText();
        this->peer().repaint();
        this->peer().accessibleChanged(Backend::AccessibleChange::Name);
    }

    TAlignment alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment)
    {
        if (alignment == m_alignment)
            return;
        m_alignment = alignment;
        fitToText();
        this->peer().repaint();
    }

    // Whether a screen reader reads the caption character by character ("8 0" for "80"),
    // as it must read a hexadecimal number; nothing changes on screen.
    void setSpelledOut(bool spelled)
    {
        if (spelled == m_spelledOut)
            return;
        m_spelledOut = spelled;
        this->peer().accessibleChanged(Backend::AccessibleChange::Name);
    }
    String spokenCaption() const override
    {
        return m_spelledOut ? spelledOut(m_caption) : m_caption;
    }

    // The caption that names this text for someone who cannot see the layout, as in
    // "Summe: 128" for a readout "128" labelled "Summe"; nothing changes on screen.
    void setLabelledBy(TControl *labeller) { m_labelledBy = labeller; }
    TControl *labelledBy() const { return m_labelledBy; }

    // Its own name where it has one; else what it shows as it is spoken, with the caption
    // that names it ("Hex: 8 0"), that caption's blanks and colon left off.
    String accessibleName() const override
    {
        if (!this->givenAccessibleName().empty())
            return this->givenAccessibleName();
        if (!m_labelledBy)
            return spokenCaption();
        String name = m_labelledBy->accessibleName();
        const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
        while (!name.empty() && blank(name.back()))
            name.pop_back();
        while (!name.empty() && blank(name.front()))
            name.erase(0, 1);
        if (!name.empty() && name.back() == u':')
            name.pop_back();
        return name + u": " + spokenCaption();
    }

    // Text, read as it is spoken. A text given a name of its own ("2 hoch 7" for a "2") has
    // no text to read: the name says more than what it shows.
    Backend::AccessibleDescription describe() const override
    {
        Backend::AccessibleDescription description = Base::describe();
        description.role = Backend::AccessibleRole::Text;
        if (this->givenAccessibleName().empty())
            description.text = spokenCaption();
        return description;
    }

    // Where the spoken caption's character at offset is painted; a blank that spelling adds
    // is an empty rectangle where the two characters meet.
    Backend::Rect characterBounds(std::size_t offset) const override
    {
        const std::u16string_view caption = m_caption;
        // Spelled out, the caption's characters are at even offsets, the blanks between them
        // at odd ones.
        const bool blank = m_spelledOut && offset % 2 == 1;
        if (m_spelledOut)
            offset /= 2;
        const Backend::Rect text = textBounds();
        const int left = this->peer().textExtent(caption.substr(0, offset)).width;
        const int right = this->peer().textExtent(caption.substr(0, offset + 1)).width;
        if (blank)
            return { text.left + right, text.top, 0, text.height };
        return { text.left + left, text.top, right - left, text.height };
    }

    void fontMetricsChanged() override { fitToText(); }

    // Opaque: its rectangle in its parent's colour, then the caption. An italic descender may
    // reach below the font's nominal descent; the control's own edges still bound it.
    void paint(Backend::Painter &painter) const override
    {
        painter.fill({ 0, 0, this->width(), this->height() }, this->parentColor());
        painter.text(textArea(), m_caption, this->font(), { m_alignment, false, false });
    }

protected:
    TextControl(
        TComponent *owner, const Backend::PeerTraits &traits, int margin, bool keepsRightEdge)
        : Base(owner, traits)
        , m_margin(margin)
        , m_keepsRightEdge(keepsRightEdge)
    {
        fitToText();
    }

private:
    // The control's inside, within its margin.
    Backend::Rect textArea() const
    {
        return { m_margin, m_margin, this->width() - 2 * m_margin, this->height() - 2 * m_margin };
    }

    // Where the caption is painted.
    Backend::Rect textBounds() const
    {
        const Backend::Size text = this->peer().textExtent(m_caption);
        const int area = this->width() - 2 * m_margin;
        const int room = area - text.width;
        const int offset = m_alignment == taCenter ? room / 2
            : m_alignment == taRightJustify        ? room
                                                   : 0;
        return { m_margin + offset, m_margin, text.width, text.height };
    }

    void fitToText()
    {
        const Backend::Size text = this->peer().textExtent(m_caption);
        const int width = text.width + 2 * m_margin;
        const int height = text.height + 2 * m_margin;
        const int left = m_keepsRightEdge && m_alignment == taRightJustify
            ? this->left() + this->width() - width
            : this->left();
        this->setBounds(left, this->top(), width, height);
    }

    String m_caption;
    TAlignment m_alignment = taLeftJustify;
    TControl *m_labelledBy = nullptr;
    bool m_spelledOut = false;
    const int m_margin;
    const bool m_keepsRightEdge;
};
