// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class TControl;

// The widget of a TGroupBox: Qt's own titled, etched frame in the classic style.
class QtGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit QtGroupBox(TControl &control);

    TControl &control() const { return m_control; }

private:
    TControl &m_control;
};
