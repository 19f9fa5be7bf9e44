// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TBitBtn.h"
#include "TButton.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TStaticText.h"

#include <array>
#include <cstdint>

// The trainer's window: eight bit buttons, numbered 7 to 0 from the left, switch the bits
// of one byte. Each bit's lamp lights red while it is on and its place value shows in a
// staircase below; readouts give the bit just switched, its value, and the byte in
// decimal, in hexadecimal and per hexadecimal digit. RESET (or Esc) switches every bit
// off; "Schließen" (or the letter c) ends the program.
//
// The design-time controls come from the window's layout, which also names FormCreate and
// BitBtn2Click; FormCreate adds the bit columns.
class TForm1 : public TForm
{
public:
    explicit TForm1(TComponent *owner = nullptr);

    TLabel *lblOutput = nullptr;
    TPanel *Panel1 = nullptr;
    TStaticText *StaticText1 = nullptr;
    TStaticText *StaticText2 = nullptr;
    TStaticText *StaticText3 = nullptr;
    TGroupBox *GroupBox1 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TBitBtn *BitBtn3 = nullptr;
    TStaticText *StaticText6 = nullptr;
    TLabel *Label3 = nullptr;
    TStaticText *StaticText7 = nullptr;
    TLabel *Label4 = nullptr;
    TStaticText *StaticText8 = nullptr;
    TStaticText *StaticText9 = nullptr;
    TStaticText *StaticText10 = nullptr;
    TStaticText *StaticText11 = nullptr;
    TLabel *HexLabel = nullptr;
    TStaticText *StaticText4 = nullptr;
    TLabel *HexLabel0 = nullptr;
    TStaticText *StaticText5 = nullptr;
    TStaticText *StaticText12 = nullptr;
    TLabel *HexLabel1 = nullptr;

    // Builds the eight bit columns on Panel1; runs once, before the window is shown.
    void FormCreate(TObject *Sender);
    // RESET: every bit off, every readout "0".
    void BitBtn2Click(TObject *Sender);
    // Switches the bit of the bit button that sent the click.
    void BitButtonClick(TObject *Sender);

private:
    // Names the bit columns for assistive technology and keeps each bit's "an" / "aus"
    // in step with its lamp; nothing changes on screen.
    void describeBitColumns();
};

// The number of bits, and so of columns; column p shows bit 7 - p.
inline constexpr int BitCount = 8;

extern TForm1 *Form1;

// The controls of the bit columns, indexed by bit position p (0 is the leftmost column).
extern std::array<TButton *, BitCount> BitButtons;
extern std::array<TLabel *, BitCount> BaseLabels;
extern std::array<TShape *, BitCount> RingShapes;
extern std::array<TShape *, BitCount> LampShapes;
extern std::array<TLabel *, BitCount> WeightLabels;

// The byte's value: the sum of the place values of the columns whose lamp is lit.
extern std::int64_t Total;
// The place value computed last; RESET zeroes it.
extern double LastWeight;
// The place value of each column: 2 to the power 7 - p.
extern std::array<double, BitCount> Weights;
