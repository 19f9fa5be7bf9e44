// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A titled, etched frame around related buttons. It is never a tab stop itself; the
// buttons inside it are.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 105;

    explicit TGroupBox(QWidget *parent = nullptr);

    QString caption() const { return title(); }
    void setCaption(const QString &caption) { setTitle(caption); }
};
