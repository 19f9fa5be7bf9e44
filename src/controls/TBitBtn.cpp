// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBitBtn.h"

#include "TForm.h"

void TBitBtn::setKind(TBitBtnKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    setCancel(kind == bkNo);
    showGlyph();
    showCaption();
}

void TBitBtn::Click()
{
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
