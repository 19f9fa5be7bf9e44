#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in a desktop session with the Orca screen reader running: what it says as a
blind learner switches bits and resets the byte. See scenario.py for how to run it.
"""
from scenario import READOUTS, SessionTest, main, rows, with_trainer
from xtools import expect


# What a screen reader says, as a blind learner uses the program.

def says(steps, start=("Kalvoranz", "RESET")):
    """steps: (what the user does, the words the screen reader must then say, in this order);
    start: what it says as it presents the window first.
    An action is a key for xdotool, or ("click", bit); the screen reader's own keys (those of
    the keypad) are held until it has said the words. The words are those that carry the
    meaning; screen readers differ in the rest between versions. No utterance names a readout
    twice. The program says nothing on standard error meanwhile, and c ends it silently."""
    def scenario(t):
        mark = t.speech_start

        def wait_for_words(action, words):
            t.session.wait_to_hear(f"{words} after {action or 'the start'}",
                                   lambda said: said_in_order(said, words), mark)

        # Every input waits until the screen reader has presented the window it goes to.
        wait_for_words(None, list(start))
        for action, words in steps:
            mark = t.session.speech_mark()
            if isinstance(action, tuple):
                t.click_bit(action[1])
                wait_for_words(action, words)
            elif action.startswith("KP_"):
                with t.hold(action):
                    wait_for_words(action, words)
            else:
                t.key(action)
                wait_for_words(action, words)
        said = t.session.speech_since(t.speech_start)
        expect("utterances that name a readout twice",
               [utterance for utterance in said if any(utterance.count(caption) > 1 for caption in READOUTS)], [])
        t.key("c")
        t.expect_silent_end()
    return scenario


class Utterance(str):
    """Words that are to be said as one whole utterance, nothing before or after them."""


def said_in_order(utterances, words):
    """Whether the words occur in the utterances in this order, each within one utterance (or
    as one, where it is an Utterance)."""
    position = 0
    for word in words:
        def said(utterance):
            return utterance == word if isinstance(word, Utterance) else word in utterance
        while position < len(utterances) and not said(utterances[position]):
            position += 1
        if position == len(utterances):
            return False
    return True


# One run of the program: Orca 48 that saw a window close just before another one opened
# now and then keeps presenting neither that one's focus nor its changes.
# Space, Enter and the pointer switch a bit: its state and the byte are said, the hexadecimal
# digit by digit ("8 0", not "80", which a voice reads as a decimal number); then Esc resets.
SWITCHES = [
    ("Tab", ["Schließen"]),
    ("Tab", ["Bit 7", "aus"]),
    ("space", ["an", "Gesamtwert 128", "Hex 8 0"]),
    ("space", ["aus", "Gesamtwert 0", "Hex 0 0"]),
    ("Tab", ["Bit 6"]),
    ("Return", ["an", "Gesamtwert 64", "Hex 4 0"]),
    (("click", 0), ["an", "Gesamtwert 65", "Hex 4 1"]),
    ("Escape", ["aus", "Gesamtwert 0"]),
]


@rows([
    ("a blind learner switches bits and resets the byte", with_trainer(says([
        *SWITCHES,
        # RESET by its button too (the click gave bit 0 the focus).
        ("Return", ["an", "Gesamtwert 1", "Hex 0 1"]),
        # The window read line by line (Orca's flat review, from the focused line down): each
        # readout's caption once (see says()), beside its value; each lamp with its state; the
        # group box's title on the line where it shows, beside the bit's readout.
        ("KP_Up", [Utterance("Bit 7 Bit 6 Bit 5 Bit 4 Bit 3 Bit 2 Bit 1 Bit 0")]),
        ("KP_Page_Up", ["2 hoch 7"]),
        ("KP_Page_Up", ["Lampe Bit 7: aus Lampe Bit 6: aus", "Lampe Bit 1: aus Lampe Bit 0: an"]),
        ("KP_Page_Up", ["1 mal 1"]),
        ("KP_Page_Up", ["0 mal 16"]),
        ("KP_Page_Up", ["0 1 Hex"]),
        ("KP_Page_Up", [Utterance("zuletzt geschaltenes Bit: 0 Gruppensteuerung")]),
        ("KP_Page_Up", [Utterance("RESET")]),
        ("KP_Page_Up", [Utterance("Aktuell geschaltener Bitwert: 1")]),
        ("KP_Page_Up", [Utterance("Schließen")]),
        ("KP_Page_Up", [Utterance("Aktuell geschaltener Gesamtwert: 1")]),
        ("Tab", ["RESET"]),
        ("space", ["Alle Bits aus", "Gesamtwert 0"]),
        # To 16, then bit by bit to 255, and RESET.
        ("Tab", ["Schließen"]),
        ("Tab", ["Bit 7"]),
        ("Tab", ["Bit 6"]),
        ("Tab", ["Bit 5"]),
        ("Tab", ["Bit 4"]),
        ("space", ["an", "Gesamtwert 16", "Hex 1 0"]),
        (("click", 7), ["an", "Gesamtwert 144", "Hex 9 0"]),
        (("click", 6), ["an", "Gesamtwert 208", "Hex D 0"]),
        (("click", 5), ["an", "Gesamtwert 240", "Hex F 0"]),
        (("click", 3), ["an", "Gesamtwert 248", "Hex F 8"]),
        (("click", 2), ["an", "Gesamtwert 252", "Hex F C"]),
        (("click", 1), ["an", "Gesamtwert 254", "Hex F E"]),
        (("click", 0), ["an", "Gesamtwert 255", "Hex F F"]),
        ("Escape", ["Alle Bits aus", "Gesamtwert 0"]),
    ]))),
])
class ScreenReaderSession(SessionTest):
    SESSION = {"window_manager": True, "screen_reader": True}


if __name__ == "__main__":
    main()
