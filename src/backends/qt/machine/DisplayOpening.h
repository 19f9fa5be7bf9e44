// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Holds Qt's messages back while the application object opens the display. Where no display
// can be opened, the program says so in one line and ends with status 1, instead of the
// toolkit's advice to reinstall and an abort; otherwise the held messages follow as usual.
namespace DisplayOpening {

// Before the application object exists; programName begins the line.
void holdMessages(const QString &programName);

// Once the display is open: the usual message handling, the held messages written out.
void opened();

// The line that says which display could not be opened and why; fatalMessage is Qt's own
// message about it.
QString failureLine(const QString &programName, const QString &fatalMessage);

} // namespace DisplayOpening
