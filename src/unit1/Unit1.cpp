// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Accessibility.h"
#include "Colors.h"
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

qint64 Total = 0;
double LastWeight = 0.0;
std::array<double, BitCount> Weights {};

namespace {

constexpr int ColumnPitch = 34;

// A bit's state as a screen reader says it, from its lamp's colour: silver means off.
QString spokenState(const QColor &lamp)
{
    return lamp == clSilver ? QStringLiteral("aus") : QStringLiteral("an");
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    FormLoader::load(this, QStringLiteral(":/Form1.json"));
    describeBitColumns();
}

void TForm1::describeBitColumns()
{
    for (int p = 0; p < BitCount; ++p) {
        const QString bit = QStringLiteral("Bit %1").arg(7 - p);
        BitButtons[p]->setAccessibleName(bit);
        BaseLabels[p]->setAccessibleName(QStringLiteral("2 hoch %1").arg(7 - p));
        WeightLabels[p]->setAccessibleName(
            QStringLiteral("Stellenwert von %1: %2").arg(bit, WeightLabels[p]->caption()));
        const auto describeState
            = [lamp = LampShapes[p], button = BitButtons[p], bit](const QColor &color) {
                  const QString state = spokenState(color);
                  // A lamp says its state in its name: a screen reader reading the window
                  // line by line reads names, not descriptions.
                  lamp->setAccessibleName(QStringLiteral("Lampe %1: %2").arg(bit, state));
                  button->setAccessibleDescription(state);
                  button->setToggledOn(color != clSilver);
              };
        describeState(LampShapes[p]->brushColor());
        connect(LampShapes[p], &TShape::brushColorChanged, this, describeState);
    }
}

void TForm1::FormCreate(QObject *)
{
    const TFont baseFont { QStringLiteral("Courier New"), TFont::pointsToPixels(13), true, false,
        clNavy };
    for (int p = 0; p < BitCount; ++p) {
        auto *label = new TLabel(Panel1);
        BaseLabels[p] = label;
        label->resize(16, label->height());
        label->move(44 + ColumnPitch * p, 73);
        label->setAlignment(Qt::AlignHCenter);
        baseFont.applyTo(label);
        label->setTag(p);
        label->setCaption(QStringLiteral("2"));
        label->setVisible(true);
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *button = new TButton(Panel1);
        BitButtons[p] = button;
        button->resize(30, button->height());
        button->move(40 + ColumnPitch * p, 45);
        button->setCaption(NumberText::decimal(7 - p));
        button->setTag(p);
        button->setVisible(true);
        connect(
            button, &QAbstractButton::clicked, this, [this, button] { BitButtonClick(button); });
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *ring = new TShape(Panel1);
        RingShapes[p] = ring;
        ring->resize(26, ring->height());
        ring->move(40 + ColumnPitch * p, 80);
        ring->setShape(TShape::Shape::Circle);
        ring->setBrushColor(clWhite);
        ring->setTag(p);
        ring->setVisible(true);
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *lamp = new TShape(Panel1);
        LampShapes[p] = lamp;
        lamp->resize(16, lamp->height());
        lamp->move(45 + ColumnPitch * p, 80);
        lamp->setShape(TShape::Shape::Circle);
        lamp->setBrushColor(clSilver);
        lamp->setTag(p);
        lamp->setVisible(true);
    }

    for (int p = 0; p < BitCount; ++p) {
        auto *label = new TLabel(Panel1);
        WeightLabels[p] = label;
        label->resize(16, label->height());
        label->move(48 + ColumnPitch * p, 235 - 13 * p);
        // e to the power (7 - p) ln 2, in extended precision: exactly 2 to the power 7 - p
        // once rounded to double.
        LastWeight
            = static_cast<double>(std::exp(static_cast<long double>(7 - p) * std::log(2.0L)));
        label->setAlignment(Qt::AlignHCenter);
        Weights[p] = LastWeight;
        label->setCaption(NumberText::fixed(Weights[p], 19, 0));
        setBrushColor(clSilver);
        label->setTag(p);
        label->setVisible(true);
        label->setVisible(false);
    }
}

void TForm1::BitButtonClick(QObject *Sender)
{
    const auto *button = qobject_cast<const TButton *>(Sender);
    if (!button || button->tag() < 0 || button->tag() >= BitCount
        || BitButtons[button->tag()] != button)
        return;
    const int p = button->tag();

    lblOutput->setCaption(NumberText::decimal(7 - p));
    // The amount is the place value as the learner sees it, read back from its caption.
    const qint64 weight = NumberText::toInt32(WeightLabels[p]->caption()).value();
    // The lamp's colour is the bit's state: silver means off.
    if (LampShapes[p]->brushColor() == clSilver) {
        WeightLabels[p]->setVisible(true);
        LampShapes[p]->setBrushColor(clRed);
        Label3->setCaption(WeightLabels[p]->caption());
        Total += weight;
    } else {
        WeightLabels[p]->setVisible(false);
        LampShapes[p]->setBrushColor(clSilver);
        Label3->setCaption(QStringLiteral("0"));
        Total -= weight;
    }

    Label4->setCaption(NumberText::decimal(Total));
    HexLabel->setCaption(NumberText::hex(Total, 2));
    HexLabel0->setCaption(NumberText::decimal(Total % 16));
    HexLabel1->setCaption(NumberText::decimal(Total / 16));
    // What the switch changed, for a learner who does not see it: the bit and the byte.
    Accessibility::announce(this,
        QStringLiteral("%1, Gesamtwert %2, Hex %3")
            .arg(spokenState(LampShapes[p]->brushColor()), Label4->caption(), HexLabel->caption()));
}

void TForm1::BitBtn2Click(QObject *)
{
    Total = 0;
    LastWeight = 0.0;
    HexLabel->setCaption(QStringLiteral("0"));
    HexLabel0->setCaption(QStringLiteral("0"));
    HexLabel1->setCaption(QStringLiteral("0"));
    lblOutput->setCaption(QStringLiteral("0"));
    Label3->setCaption(NumberText::general(LastWeight));
    Label4->setCaption(NumberText::decimal(Total));
    for (int p = 0; p < BitCount; ++p) {
        LampShapes[p]->setBrushColor(clSilver);
        WeightLabels[p]->setVisible(false);
    }
    Accessibility::announce(this, QStringLiteral("Alle Bits aus, Gesamtwert 0"));
}
