// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells assistive technology about the classic controls Qt does not know: labels and
// static texts read as static text, with the caption that names them; buttons as buttons,
// toggles with their state; shapes read as graphics, with the name and description their
// owner gives them, and a shape without a name is decoration, left out; a form is a window
// named by its title.
#include "Backend.h"

class QString;
class QWidget;

namespace Accessibility {

// Installs the accessibility interfaces of the control layer; the application object
// does this once, when it is created.
void install();

// Tells assistive technology what has changed about the control a widget shows.
void changed(QWidget *widget, Backend::AccessibleChange change);

// Has a screen reader tell the user a message at once, as a polite announcement from the
// window: what an action changed, where that is not what has the focus.
void announce(QWidget *window, const QString &message);

} // namespace Accessibility
