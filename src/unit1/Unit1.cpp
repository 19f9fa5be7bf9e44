// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Colors.h"
#include "Form1Layout.h"
#include "FormLoader.h"
#include "NumberText.h"
#include "TFont.h"

#include <cmath>

TForm1 *Form1 = nullptr;

std::array<TButton *, BitCount> BitButtons {};
std::array<TLabel *, BitCount> BaseLabels {};
std::array<TShape *, BitCount> RingShapes {};
std::array<TShape *, BitCount> LampShapes {};
std::array<TLabel *, BitCount> WeightLabels {};

std::int64_t Total = 0;
double LastWeight = 0.0;
std::array<double, BitCount> Weights {};

namespace {

constexpr int ColumnPitch = 34;

// A bit's state is its lamp's colour: silver means off.
bool isLit(const TShape *lamp)
{
    return lamp->brushColor() != clSilver;
}

// A bit's state as a screen reader says it.
String spokenState(const TShape *lamp)
{
    return isLit(lamp) ? u"an" : u"aus";
}

} // namespace

TForm1::TForm1(TComponent *owner)
    : TForm(owner)
{
    publish(u"lblOutput", lblOutput);
    publish(u"Panel1", Panel1);
    publish(u"StaticText1", StaticText1);
    publish(u"StaticText2", StaticText2);
    publish(u"StaticText3", StaticText3);
    publish(u"GroupBox1", GroupBox1);
    publish(u"BitBtn2", BitBtn2);
    publish(u"BitBtn3", BitBtn3);
    publish(u"StaticText6", StaticText6);
    publish(u"Label3", Label3);
    publish(u"StaticText7", StaticText7);
    publish(u"Label4", Label4);
    publish(u"StaticText8", StaticText8);
    publish(u"StaticText9", StaticText9);
    publish(u"StaticText10", StaticText10);
    publish(u"StaticText11", StaticText11);
    publish(u"HexLabel", HexLabel);
    publish(u"StaticText4", StaticText4);
    publish(u"HexLabel0", HexLabel0);
    publish(u"StaticText5", StaticText5);
    publish(u"StaticText12", StaticText12);
    publish(u"HexLabel1", HexLabel1);
    publish(u"FormCreate", &TForm1::FormCreate);
    publish(u"BitBtn2Click", &TForm1::BitBtn2Click);
    FormLoader::load(*this, Form1Layout);
    describeBitColumns();
}

void TForm1::describeBitColumns()
{
    for (int p = 0; p < BitCount; ++p) {
        const String bit = u"Bit " + NumberText::decimal(7 - p);
        BitButtons[p]->setAccessibleName(bit);
        BaseLabels[p]->setAccessibleName(u"2 hoch " + NumberText::decimal(7 - p));
        WeightLabels[p]->setAccessibleName(
            u"Stellenwert von " + bit + u": " + WeightLabels[p]->caption());
        const auto describeState = [lamp = LampShapes[p], button = BitButtons[p], bit](TObject *) {
            const String state = spokenState(lamp);
            // A lamp says its state in its name: a screen reader reading the window line by
            // line reads names, not descriptions.
            lamp->setAccessibleName(u"Lampe " + bit + u": " + state);
            button->setAccessibleDescription(state);
            button->setToggledOn(isLit(lamp));
        };
        describeState(LampShapes[p]);
        LampShapes[p]->OnBrushChange = describeState;
    }
}

void TForm1::FormCreate(TObject *)
{
    const TFont baseFont { u"Courier New", TFont::pointsToPixels(13), true, false, clNavy };
    for (int p = 0; p < BitCount; ++p) {
        auto *label = new TLabel(this);
        BaseLabels[p] = label;
        label->setParent(Panel1);
        label->setWidth(16);
        label->setLeft(44 + ColumnPitch * p);
        label->setTop(73);
        label->setAlignment(taCenter);
        label->setFont(baseFont);
        label->Tag = p;
        label->setCaption(u"2");
        label->setVisible(true);
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *button = new TButton(this);
        BitButtons[p] = button;
        button->setParent(Panel1);
        button->setWidth(30);
        button->setLeft(40 + ColumnPitch * p);
        button->setTop(45);
        button->setCaption(NumberText::decimal(7 - p));
        button->Tag = p;
        button->setVisible(true);
        button->OnClick = [this](TObject *Sender) { BitButtonClick(Sender); };
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *ring = new TShape(this);
        RingShapes[p] = ring;
        ring->setParent(Panel1);
        ring->setWidth(26);
        ring->setLeft(40 + ColumnPitch * p);
        ring->setTop(80);
        ring->setShape(stCircle);
        ring->setBrushColor(clWhite);
        ring->Tag = p;
        ring->setVisible(true);
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *lamp = new TShape(this);
        LampShapes[p] = lamp;
        lamp->setParent(Panel1);
        lamp->setWidth(16);
        lamp->setLeft(45 + ColumnPitch * p);
        lamp->setTop(80);
        lamp->setShape(stCircle);
        lamp->setBrushColor(clSilver);
        lamp->Tag = p;
        lamp->setVisible(true);
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *label = new TLabel(this);
        WeightLabels[p] = label;
        label->setParent(Panel1);
        label->setWidth(16);
        label->setLeft(48 + ColumnPitch * p);
        label->setTop(235 - 13 * p);
        // e to the power (7 - p) ln 2, in extended precision: exactly 2 to the power 7 - p
        // once rounded to double. Where long double is computed no wider than double
        // (WebAssembly's C library), the last bit goes astray: the place value is the whole
        // number it stands for on every platform.
        LastWeight = std::round(
            static_cast<double>(std::exp(static_cast<long double>(7 - p) * std::log(2.0L))));
        label->setAlignment(taCenter);
        Weights[p] = LastWeight;
        label->setCaption(NumberText::fixed(Weights[p], 19, 0));
        // The window's background, silver in the strips right of and below the panel. Set
        // with every column, as the trainer has always done it: a step kept on purpose.
        setBrushColor(clSilver);
        label->Tag = p;
        // Hidden until its bit is switched on. Shown first, as the trainer has always done
        // it: a step kept on purpose, though nothing a user sees depends on it.
        label->setVisible(true);
        label->setVisible(false);
    }
}

void TForm1::BitButtonClick(TObject *Sender)
{
    const auto *button = dynamic_cast<const TButton *>(Sender);
    if (!button || button->Tag < 0 || button->Tag >= BitCount || BitButtons[button->Tag] != button)
        return;
    const int p = button->Tag;

    lblOutput->setCaption(NumberText::decimal(7 - p));
    // The amount is the place value as the learner sees it, read back from its caption.
    const std::int64_t weight = NumberText::toInt32(WeightLabels[p]->caption()).value();
    if (!isLit(LampShapes[p])) {
        WeightLabels[p]->setVisible(true);
        LampShapes[p]->setBrushColor(clRed);
        Label3->setCaption(WeightLabels[p]->caption());
        Total += weight;
    } else {
        WeightLabels[p]->setVisible(false);
        LampShapes[p]->setBrushColor(clSilver);
        Label3->setCaption(u"0");
        Total -= weight;
    }

    Label4->setCaption(NumberText::decimal(Total));
    HexLabel->setCaption(NumberText::hex(Total, 2));
    HexLabel0->setCaption(NumberText::decimal(Total % 16));
    HexLabel1->setCaption(NumberText::decimal(Total / 16));
    // What the switch changed, for a learner who does not see it: the bit and the byte, its
    // hexadecimal as the readout is spoken, digit by digit.
    announce(spokenState(LampShapes[p]) + u", Gesamtwert " + Label4->caption() + u", Hex "
        + HexLabel->spokenCaption());
}

void TForm1::BitBtn2Click(TObject *)
{
    Total = 0;
    LastWeight = 0.0;
    HexLabel->setCaption(u"0");
    HexLabel0->setCaption(u"0");
    HexLabel1->setCaption(u"0");
    lblOutput->setCaption(u"0");
    Label3->setCaption(NumberText::general(LastWeight));
    Label4->setCaption(NumberText::decimal(Total));
    for (int p = 0; p < BitCount; ++p) {
        LampShapes[p]->setBrushColor(clSilver);
        WeightLabels[p]->setVisible(false);
    }
    announce(u"Alle Bits aus, Gesamtwert 0");
}
