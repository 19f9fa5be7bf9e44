// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// What labels and static texts have in common, reachable from a plain widget: they are
// built on different widget classes, so this is the one type code can ask for when it
// only cares about the text.
class TextCaption
{
public:
    virtual ~TextCaption() = default;

    virtual QString caption() const = 0;
    virtual void setCaption(const QString &caption) = 0;

    // Where the caption's character at offset is painted, in the control's coordinates.
    virtual QRect characterRect(int offset) const = 0;

    // Horizontal alignment only: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    virtual Qt::Alignment alignment() const = 0;
    virtual void setAlignment(Qt::Alignment alignment) = 0;

    // The caption that names this text for someone who cannot see the layout, as in
    // "Summe: 128" for a readout "128" labelled "Summe"; nothing changes on screen.
    virtual QWidget *labelledBy() const = 0;
    virtual void setLabelledBy(QWidget *labeller) = 0;

    // The widget's text, or null when it is neither a label nor a static text.
    static TextCaption *of(QWidget *widget) { return dynamic_cast<TextCaption *>(widget); }
    static const TextCaption *of(const QWidget *widget)
    {
        return dynamic_cast<const TextCaption *>(widget);
    }
};
