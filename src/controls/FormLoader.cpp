// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormLoader.h"

#include "Json.h"
#include "ProgramError.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TStaticText.h"

#include <map>
#include <utility>

namespace {

// Turns a parsed layout into live controls and stops the program at the first entry that does not
// fit. load() sets the window's own properties, createControls() builds and binds the controls,
// and then the create handler runs. The helpers in between turn Json values into colours, fonts,
// enum values and handlers. They report a misfit through layoutError(), which does not return, so
// their callers use the results unchecked.
[[noreturn]] void layoutError(const String &message)
{
    stopWithProgramError(u"Window layout: " + message);
}

String quoted(const String &text)
{
    return u"\"" + text + u"\"";
}

// The value a name stands for in a table of names, or a layout error.
template <class Value, std::size_t N>
Value named(const std::pair<std::u16string_view, Value> (&table)[N], const Json &json,
    std::u16string_view what)
{
    const String name = json.toString();
    for (const auto &[entry, value] : table) {
        if (entry == name)
            return value;
    }
    layoutError(u"unknown " + String(what) + u" " + quoted(name));
}

TColor colorOf(const Json &json)
{
    const auto color = colorByName(json.toString());
    if (!color)
        layoutError(u"unknown colour " + quoted(json.toString()));
    return *color;
}

TFont fontOf(const Json &json)
{
    // Starts from TFont's defaults, and a missing name, height or colour leaves its default in
    // place. A missing style list reads as an empty array, so the loop does not run.
    TFont font;
    font.name = json[u"name"].toString(font.name);
    font.height = int(json[u"height"].toInt(font.height));
    for (const Json &style : json[u"style"].toArray()) {
        if (style.toString() == u"bold")
            font.bold = true;
        else if (style.toString() == u"italic")
            font.italic = true;
        else
            layoutError(u"unknown font style " + quoted(style.toString()));
    }
    if (json.contains(u"color"))
        font.color = colorOf(json[u"color"]);
    return font;
}

TAlignment alignmentOf(const Json &json)
{
    static constexpr std::pair<std::u16string_view, TAlignment> alignments[] {
        { u"taLeftJustify", taLeftJustify },
        { u"taCenter", taCenter },
        { u"taRightJustify", taRightJustify },
    };
    return named(alignments, json, u"alignment");
}

TBitBtnKind bitBtnKindOf(const Json &json)
{
    static constexpr std::pair<std::u16string_view, TBitBtnKind> kinds[] {
        { u"bkCustom", bkCustom },
        { u"bkNo", bkNo },
        { u"bkClose", bkClose },
    };
    return named(kinds, json, u"button kind");
}

TNotifyEvent handlerOf(TForm &form, const Json &json)
{
    // The form looks the handler up by name. An empty result stops the program here, at load time,
    // rather than when the event fires.
    TNotifyEvent handler = form.handler(json.toString());
    if (!handler)
        layoutError(u"the window has no handler " + json.toString());
    return handler;
}

TControl *createControl(const String &kind, TForm &owner)
{
    if (kind == u"TPanel")
        return new TPanel(&owner);
    if (kind == u"TLabel")
        return new TLabel(&owner);
    if (kind == u"TStaticText")
        return new TStaticText(&owner);
    if (kind == u"TGroupBox")
        return new TGroupBox(&owner);
    if (kind == u"TButton")
        return new TButton(&owner);
    if (kind == u"TBitBtn")
        return new TBitBtn(&owner);
    if (kind == u"TShape")
        return new TShape(&owner);
    layoutError(u"unknown control kind " + quoted(kind));
}

// Calls action with the control as the first of these kinds it is; false where it is none.
template <class... Kinds, class Action> bool asOneOf(TControl *control, Action action)
{
    // The fold tries the kinds from left to right and stops at the first match, so action runs at
    // most once. The comma expression makes a match count as true whatever action returns. As
    // action is compiled for each listed kind, the callers pass generic lambdas.
    return ((dynamic_cast<Kinds *>(control) ? (action(static_cast<Kinds *>(control)), true) : false)
        || ...);
}

// Labels and static texts: what only they have.
template <class Action> void withText(TControl *control, const char16_t *missing, Action action)
{
    if (!asOneOf<TLabel, TStaticText>(control, action))
        layoutError(control->name() + u" " + missing);
}

void setCaption(TControl *control, const String &caption)
{
    // TLabel, TStaticText, TGroupBox and TButton are tried in turn; a control that is none of them
    // stops the program with its name in the message.
    const bool captioned = asOneOf<TLabel, TStaticText, TGroupBox, TButton>(
        control, [&caption](auto *captioned) { captioned->setCaption(caption); });
    if (!captioned)
        layoutError(control->name() + u" has no caption");
}

void createControls(TForm &form, const Json::Array &controls)
{
    // Seeded with the form itself, so that top-level controls can give the window's name as their
    // parent.
    std::map<String, TControl *> byName { { form.name(), &form } };
    for (const Json &json : controls) {
        const String name = json[u"name"].toString();
        // Only controls already created are in the map, so a parent has to be listed before its
        // children.
        const auto parent = byName.find(json[u"parent"].toString());
        // A name that is unknown and a control that is no TWinControl both end as a null pointer,
        // and so in the same error.
        auto *parentControl
            = parent == byName.end() ? nullptr : dynamic_cast<TWinControl *>(parent->second);
        if (!parentControl)
            layoutError(name + u": unknown parent");

        TControl *control = createControl(json[u"kind"].toString(), form);
        control->setName(name);
        control->setParent(parentControl);
        // A repeated name replaces the earlier entry: later parent and labelledBy lookups find the
        // newer control.
        byName[name] = control;
        if (json.contains(u"font"))
            control->setFont(fontOf(json[u"font"]));
        if (json.contains(u"spelledOut")) {
            const bool spelled = json[u"spelledOut"].toBool();
            withText(control, u"cannot be spelled out",
                [spelled](auto *text) { text->setSpelledOut(spelled); });
        }
        if (json.contains(u"bitBtnKind")) {
            auto *bitBtn = dynamic_cast<TBitBtn *>(control);
            if (!bitBtn)
                layoutError(name + u" has no button kind");
            bitBtn->setKind(bitBtnKindOf(json[u"bitBtnKind"]));
        }
        if (json.contains(u"alignment")) {
            const TAlignment alignment = alignmentOf(json[u"alignment"]);
            withText(control, u"has no alignment",
                [alignment](auto *text) { text->setAlignment(alignment); });
        }
        // A missing left or top gives toInt()'s default, while a missing width or height keeps the
        // size the control already has.
        control->setBounds(int(json[u"left"].toInt()), int(json[u"top"].toInt()),
            int(json[u"width"].toInt(control->width())),
            int(json[u"height"].toInt(control->height())));
        // Captions come last: a control that sizes itself does so for its final font.
        if (json.contains(u"caption"))
            setCaption(control, json[u"caption"].toString());
        if (json.contains(u"tabOrder"))
            form.setTabOrder(control, int(json[u"tabOrder"].toInt()));
        if (json.contains(u"onClick")) {
            // The cast has to succeed before OnClick can be set, so an onClick entry on a control
            // that is no TButton is a layout error.
            auto *button = dynamic_cast<TButton *>(control);
            if (!button)
                layoutError(name + u" cannot be clicked");
            button->OnClick = handlerOf(form, json[u"onClick"]);
        }
        // The form refuses a name it has no matching field for. The message gives both name and
        // kind, as either may be what is wrong.
        if (!form.bindField(name, control))
            layoutError(u"the window has no field " + name + u" for a " + json[u"kind"].toString());
    }
    // A caption may name a text that comes before it, so names are resolved last.
    for (const Json &json : controls) {
        if (!json.contains(u"labelledBy"))
            continue;
        // The map now holds every control as well as the form, so a labeller may stand before or
        // after the text it names.
        const auto labeller = byName.find(json[u"labelledBy"].toString());
        if (labeller == byName.end())
            layoutError(json[u"name"].toString() + u": unknown labelledBy");
        // Only labels and static texts take a labeller; for other kinds withText() stops the
        // program.
        withText(byName[json[u"name"].toString()], u"cannot be labelled",
            [labeller = labeller->second](auto *text) { text->setLabelledBy(labeller); });
    }
}

} // namespace

namespace FormLoader {

void load(TForm &form, std::string_view layout)
{
    String parseError;
    const std::optional<Json> json = Json::parse(layout, &parseError);
    // Without a value the parser's own message is reported; a valid document of another type, such
    // as an array, gets "not an object".
    if (!json || !json->isObject())
        layoutError(json ? u"not an object" : parseError);

    // The name must be set before createControls() runs, which enters form.name() in its map of
    // possible parents.
    form.setName((*json)[u"name"].toString());
    form.setCaption((*json)[u"caption"].toString());
    // Unlike the icon, the colour is not guarded by contains(): colorOf() is called even where the
    // layout has none, and is then given a null value.
    form.setColor(colorOf((*json)[u"color"]));
    form.setFont(fontOf((*json)[u"font"]));
    if (json->contains(u"icon"))
        form.setIcon((*json)[u"icon"].toString());
    form.setDesignedBounds(int((*json)[u"left"].toInt()), int((*json)[u"top"].toInt()),
        int((*json)[u"width"].toInt()), int((*json)[u"height"].toInt()));

    // A missing "controls" member reads as an empty array, which leaves the window without
    // controls.
    createControls(form, (*json)[u"controls"].toArray());

    if (json->contains(u"onCreate")) {
        form.OnCreate = handlerOf(form, (*json)[u"onCreate"]);
        // Runs after createControls(), so the handler finds the window's fields bound and the
        // labellers set.
        form.OnCreate(&form);
    }
}

} // namespace FormLoader
