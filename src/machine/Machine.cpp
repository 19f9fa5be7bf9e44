// SPDX-License-Identifier: GPL-3.0-or-later
#include "Machine.h"

#include "BridgeMessages.h"
#include "ClassicFonts.h"
#include "DisplayOpening.h"
#include "KeyRepeat.h"

// Set-up runs in two phases that share m_inputs: the constructor's before the application object
// exists, displayOpened's once the display is open.
Machine::Machine(const Inputs &inputs)
    : m_inputs(inputs)
{
    // Works from the member copy, so the caller's Inputs need not outlive the constructor.
    ClassicFonts::useOwnConfiguration(m_inputs);
    DisplayOpening::holdMessages(m_inputs.programName);
}

void Machine::displayOpened()
{
    DisplayOpening::opened();
    BridgeMessages::dropScreenReaderNoise();
    ClassicFonts::registerFaces(m_inputs);
    reportHeldKeysAsRepeatedPresses();
}

QFont Machine::font(const QString &face, int height, bool bold, bool italic, qreal devicePixelRatio)
{
    return ClassicFonts::font(face, height, bold, italic, devicePixelRatio);
}
