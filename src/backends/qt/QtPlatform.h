// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Backend.h"

class QWidget;
class TControl;

// The control layer on Qt Widgets: each control is shown by a widget of its own (a window's
// by a QtForm), the machine is set up first (display, fonts, keyboard), and assistive
// technology reads the controls through Qt's accessibility bridge.
namespace QtBackend {

std::unique_ptr<Backend::Platform> create(const char *programPath);

// The widget that shows a control; for a window, its top-level widget.
QWidget *widgetOf(const TControl &control);

} // namespace QtBackend
