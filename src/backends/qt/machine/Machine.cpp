// SPDX-License-Identifier: GPL-3.0-or-later
#include "Machine.h"

#include "BridgeMessages.h"
#include "ClassicFonts.h"
#include "DisplayOpening.h"
#include "KeyRepeat.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool setUpAlready = false;

} // namespace

namespace Machine {

void setUp(const Inputs &inputs)
{
    setUpAlready = true;
    ClassicFonts::useOwnConfiguration(
        inputs.programName, inputs.bitmapSansSerifFile, inputs.scalableFontFolders);
    DisplayOpening::holdMessages(inputs.programName);
}

bool isSetUp()
{
    return setUpAlready;
}

void displayOpened()
{
    DisplayOpening::opened();
    BridgeMessages::dropScreenReaderNoise();
    ClassicFonts::registerFaces();
    reportHeldKeysAsRepeatedPresses();
}

void eventLoopEnded(int status)
{
    // Qt 6.4's Wayland client can hang while it takes the display connection down: its event
    // thread waits in wl_display_read_events for a read the main thread prepared and never
    // makes, while the main thread waits for the event thread to end. Once the event loop is
    // over nothing is left to save or write, so on Wayland the program ends before that
    // teardown.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

} // namespace Machine
