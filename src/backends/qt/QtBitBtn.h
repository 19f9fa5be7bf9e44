// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtButton.h"
#include "TBitBtn.h"

// The widget of a TBitBtn: a push button with its kind's stock picture left of its caption,
// 4 pixels apart, the two centred together.
class QtBitBtn : public QtButton
{
    Q_OBJECT

public:
    explicit QtBitBtn(QWidget *parent = nullptr);

    TBitBtnKind kind() const { return m_kind; }
    void setKind(TBitBtnKind kind);

protected:
    void paintContent(QPainter &painter, const QRect &contentRect) override;

private:
    void paintGlyph(QPainter &painter, const QRect &box) const;

    TBitBtnKind m_kind = bkCustom;
};
