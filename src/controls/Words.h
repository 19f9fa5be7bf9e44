// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Every word the controls and the platforms say to the user beyond what a window's layout
// gives them, in German: kept together, so that each platform says the same. The web page
// takes the lines it shows before or without the program from here too, when it is built
// (make_page.py reads the definitions as they are written: one a line).
namespace Words {

// A button's default action, as assistive technology names it.
inline constexpr std::u16string_view PressAction = u"Drücken";
inline constexpr std::u16string_view ToggleAction = u"Umschalten";
// Before an accelerator's letter: the keys that click a button from anywhere in its window.
inline constexpr std::u16string_view AltPlus = u"Alt+";

// Where a program has ended but its place stays open (a browser's tab): after the window's
// title, and the button that starts it again.
inline constexpr std::u16string_view HasEnded = u" ist beendet.";
inline constexpr std::u16string_view StartAgain = u"Neu starten";

// Why the program could not go on, before the browser's or the runtime's own words.
inline constexpr std::u16string_view NoWebAssembly = u"Der Browser startet kein WebAssembly: ";
inline constexpr std::u16string_view ProgramStopped = u"Das Programm wurde abgebrochen: ";

} // namespace Words
