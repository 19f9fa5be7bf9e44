// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtControlWidget.h"
#include "QtForm.h"
#include "QtPlatform.h"
#include "QtTypes.h"
#include "TForm.h"

// The widget that shows a control on Qt, for the tests of what Qt shows.
inline QWidget *qt(const TControl *control)
{
    return QtBackend::widgetOf(*control);
}

inline QtForm *qt(const TForm *form)
{
    return static_cast<QtForm *>(QtBackend::widgetOf(*form));
}
