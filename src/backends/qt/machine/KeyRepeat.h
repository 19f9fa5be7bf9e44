// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// On X11, asks the server to report a held key as repeated presses followed by one release.
// By default every repeat arrives as a release and a press, which the toolkit cannot always
// tell from the user letting go and pressing again, so a held Space would click on each
// repeat. Call once the application object exists; elsewhere it does nothing.
void reportHeldKeysAsRepeatedPresses();
