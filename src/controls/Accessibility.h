// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells assistive technology about the classic controls Qt does not know: labels and
// static texts read as static text, with the caption that names them; shapes read as
// graphics, with the name and description their owner gives them, and a shape without a
// name is decoration, left out; a form is a window named by its title.
namespace Accessibility {

// Installs the accessibility interfaces of the control layer; the application object
// does this once, when it is created.
void install();

} // namespace Accessibility
