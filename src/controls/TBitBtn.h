// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TButton.h"

// A push button with a small picture left of its caption, 4 pixels apart, the two
// centred together. Its kind picks a stock picture and a role: a "No" button is the
// window's cancel button; a "Close" button brings the caption "S&chließen" when it has
// none of its own, and closes its window when clicked.
class TBitBtn : public TButton
{
    Q_OBJECT

public:
    enum class Kind { Custom, No, Close };

    static constexpr int GlyphSize = 16;
    static constexpr int Spacing = 4;

    explicit TBitBtn(QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

protected:
    QString displayedCaption() const override;
    void paintContent(QPainter &painter, const QRect &contentRect) override;

private:
    void paintGlyph(QPainter &painter, const QRect &box) const;

    Kind m_kind = Kind::Custom;
};
