// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's bridge to the accessibility bus writes warnings about what a screen reader does: a key
// event the screen reader answered late on a busy machine (Qt 6.4's "QSpiApplication::
// keyEventError ... NoReply"), an event it subscribes to that Qt does not send (Qt 6.8's
// "Subscription string not handled"), a method it calls that Qt does not have (Qt 6.11's
// "... does not implement ..."). They are no fault of the program's and tell its user
// nothing, so they are dropped; every other message goes on as usual.
namespace BridgeMessages {

// Once the display is open, on top of the usual message handling.
void dropScreenReaderNoise();

} // namespace BridgeMessages
