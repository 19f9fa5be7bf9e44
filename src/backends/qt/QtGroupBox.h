// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// The widget of a TGroupBox (see there): a titled, etched frame.
class QtGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 185;
    static constexpr int DefaultHeight = 105;

    explicit QtGroupBox(QWidget *parent = nullptr);

    QString caption() const { return title(); }
    void setCaption(const QString &caption) { setTitle(caption); }
};
