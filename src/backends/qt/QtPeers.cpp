// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' platform half on Qt: each control hands what it is told on to its widget,
// and reads back from it what it does not keep itself.
#include "QtPeers.h"

#include "Accessibility.h"
#include "BuildInputs.h"
#include "IconFile.h"
#include "Machine.h"
#include "ProgramError.h"
#include "QtApplication.h"
#include "QtFont.h"
#include "TApplication.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The classic desktop's system colours, by their index.
QColor systemColor(int index)
{
    // The labels are indices, not TColor values, so a caller strips the system marking with
    // systemColorIndex first, as toQColor does.
    switch (index) {
    case systemColorIndex(clBtnFace):
        return { 240, 240, 240 }; // must differ from silver, which a layout uses of its own
    case systemColorIndex(clBtnShadow):
        return { 160, 160, 160 };
    case systemColorIndex(clBtnHighlight):
        return { 255, 255, 255 };
    case systemColorIndex(cl3DDkShadow):
        return { 105, 105, 105 };
    case systemColorIndex(cl3DLight):
        return { 227, 227, 227 };
    default: // clWindowText, and those the window does not use
        return { 0, 0, 0 };
    }
}

Qt::Alignment toQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    case taLeftJustify:
        // Left shares the return after the switch, which also catches a value outside the
        // enumeration.
        break;
    }
    return Qt::AlignLeft;
}

TAlignment fromQtAlignment(Qt::Alignment alignment)
{
    // Tests single bits instead of comparing the whole value, so vertical flags set alongside do
    // not matter. With neither bit set, the answer is left.
    if (alignment & Qt::AlignRight)
        return taRightJustify;
    if (alignment & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

// The widget a control's children go on: a window's client area, else its own.
QWidget *containerOf(const TWinControl *parent)
{
    // The parent's static type is TWinControl, so qt(parent) alone would give a form's outer
    // widget and not its client area. The parent must not be null, which setParent checks before
    // calling.
    if (const auto *form = dynamic_cast<const TForm *>(parent))
        return qt(form)->client();
    return qt(parent);
}

} // namespace

QColor toQColor(TColor color)
{
    // This test has to come first: a system colour carries an index, and splitting it into red,
    // green and blue would give a meaningless colour.
    if (isSystemColor(color))
        return systemColor(systemColorIndex(color));
    return { redOf(color), greenOf(color), blueOf(color) };
}

void stopWithProgramError(const String &line)
{
    std::fprintf(stderr, "%s\n", toUtf8(line).c_str());
    // _Exit runs no destructors or atexit handlers and need not flush streams, so the line is
    // pushed out beforehand.
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// TControl

TControl::TControl(TComponent *owner, ControlPeer *peer)
    : TComponent(owner)
    , m_peer(peer)
{
}

TControl::~TControl() = default;

void TControl::setName(const String &name)
{
    TComponent::setName(name);
    qt(this)->setObjectName(toQString(name));
}

void TControl::setParent(TWinControl *parent)
{
    m_parent = parent;
    QWidget *widget = qt(this);
    // Qt hides a widget whenever its parent changes, so the visibility kept in m_visible is
    // applied again afterwards. With a null parent the widget stays hidden and is left to the
    // control's peer to delete.
    widget->setParent(parent ? containerOf(parent) : nullptr);
    // A widget given a parent is hidden; a parentless one would be a window of its own.
    if (parent)
        widget->setVisible(m_visible);
}

int TControl::left() const
{
    // Position and size are read from the widget and not from a copy, so they stay right when the
    // widget resizes itself, as a label does. The position is relative to the parent widget.
    return qt(this)->x();
}
int TControl::top() const
{
    return qt(this)->y();
}
int TControl::width() const
{
    return qt(this)->width();
}
int TControl::height() const
{
    return qt(this)->height();
}
void TControl::setLeft(int left)
{
    // Each setter changes one value and reads the other back from the widget, so the four can be
    // called in any order.
    qt(this)->move(left, top());
}
void TControl::setTop(int top)
{
    qt(this)->move(left(), top);
}
void TControl::setWidth(int width)
{
    // Qt keeps the size within the widget's minimum and maximum, so width() may afterwards differ
    // from the value asked for.
    qt(this)->resize(width, height());
}
void TControl::setHeight(int height)
{
    qt(this)->resize(width(), height);
}

void TControl::setVisible(bool visible)
{
    // Remembered even without a parent, when the widget is left alone; setParent applies it once
    // there is one.
    m_visible = visible;
    if (qt(this)->parentWidget())
        qt(this)->setVisible(visible);
}

void TControl::setFont(const TFont &font)
{
    QtFont::applyTo(font, qt(this));
}

void TControl::setAccessibleName(const String &name)
{
    qt(this)->setAccessibleName(toQString(name));
}

void TControl::setAccessibleDescription(const String &description)
{
    qt(this)->setAccessibleDescription(toQString(description));
}

// TLabel and TStaticText

TLabel::TLabel(TComponent *owner)
    : TGraphicControl(owner, new ControlPeer(new QtLabel))
{
}

String TLabel::caption() const
{
    return fromQString(qt(this)->caption());
}
void TLabel::setCaption(const String &caption)
{
    qt(this)->setCaption(toQString(caption));
}
TAlignment TLabel::alignment() const
{
    return fromQtAlignment(qt(this)->alignment());
}
void TLabel::setAlignment(TAlignment alignment)
{
    qt(this)->setAlignment(toQtAlignment(alignment));
}
void TLabel::setLabelledBy(TControl *labeller)
{
    // The labeller must not be null, because qt() reads its peer.
    qt(this)->setLabelledBy(qt(labeller));
}

TStaticText::TStaticText(TComponent *owner)
    : TWinControl(owner, new ControlPeer(new QtStaticText))
{
}

String TStaticText::caption() const
{
    return fromQString(qt(this)->caption());
}
void TStaticText::setCaption(const String &caption)
{
    qt(this)->setCaption(toQString(caption));
}
TAlignment TStaticText::alignment() const
{
    return fromQtAlignment(qt(this)->alignment());
}
void TStaticText::setAlignment(TAlignment alignment)
{
    qt(this)->setAlignment(toQtAlignment(alignment));
}
void TStaticText::setLabelledBy(TControl *labeller)
{
    qt(this)->setLabelledBy(qt(labeller));
}

// TPanel and TGroupBox

TPanel::TPanel(TComponent *owner)
    : TWinControl(owner, new ControlPeer(new QtPanel))
{
}

TGroupBox::TGroupBox(TComponent *owner)
    : TWinControl(owner, new ControlPeer(new QtGroupBox))
{
}

String TGroupBox::caption() const
{
    return fromQString(qt(this)->title());
}
void TGroupBox::setCaption(const String &caption)
{
    qt(this)->setTitle(toQString(caption));
}

// TButton and TBitBtn

TButton::TButton(TComponent *owner)
    : TButton(owner, new ControlPeer(new QtButton))
{
}

// Lets a derived button bring its own widget. That widget must be a QtButton, since qt(this) casts
// to it without a check and the click connection relies on it.
TButton::TButton(TComponent *owner, ControlPeer *peer)
    : TWinControl(owner, peer)
{
    QtButton *button = qt(this);
    // The button is also the connection's context, so the connection ends with the widget, and the
    // captured control is not called through it after that.
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Click(); });
}

bool TButton::cancel() const
{
    return qt(this)->isCancel();
}
void TButton::setCancel(bool cancel)
{
    qt(this)->setCancel(cancel);
}
void TButton::setToggledOn(bool on)
{
    qt(this)->setToggledOn(on);
}
void TButton::showCaption()
{
    qt(this)->setCaption(toQString(shownCaption()));
}

TBitBtn::TBitBtn(TComponent *owner)
    : TButton(owner, new ControlPeer(new QtBitBtn))
{
}

void TBitBtn::showGlyph()
{
    qt(this)->setKind(m_kind);
}

// TShape

TShape::TShape(TComponent *owner)
    : TGraphicControl(owner, new ControlPeer(new QtShape))
{
}

void TShape::showFigure()
{
    // Every shape other than stCircle is shown as a rectangle.
    qt(this)->setShape(m_shape == stCircle ? QtShape::Shape::Circle : QtShape::Shape::Rectangle);
    qt(this)->setBrushColor(toQColor(m_brushColor));
}

// TForm

TForm::TForm(TComponent *owner)
    : TWinControl(owner, new ControlPeer(new QtForm))
{
}

TForm::~TForm() = default;

String TForm::caption() const
{
    return fromQString(qt(this)->windowTitle());
}
void TForm::setCaption(const String &caption)
{
    qt(this)->setWindowTitle(toQString(caption));
}

void TForm::setDesignedBounds(int left, int top, int width, int height)
{
    qt(this)->setDesignedBounds(QRect(left, top, width, height));
}

void TForm::setColor(TColor color)
{
    // Works on a copy of the palette and replaces just the Window role, leaving the form's other
    // colours as they were.
    QPalette palette = qt(this)->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    qt(this)->setPalette(palette);
}

void TForm::setBrushColor(TColor color)
{
    qt(this)->setBrushColor(toQColor(color));
}

void TForm::setIcon(const String &name)
{
    // The name is a bare one without folder or extension: "main" becomes ":/icons/main.xpm", a
    // path in the program's Qt resources.
    qt(this)->setWindowIcon(iconFromFile(QStringLiteral(":/icons/%1.xpm").arg(toQString(name))));
}

void TForm::setTabOrder(TControl *control, int tabOrder)
{
    // The order goes to the control's widget through a static call, so this form itself plays no
    // part in it.
    QtForm::setTabOrderIndex(qt(control), tabOrder);
}

void TForm::show()
{
    qt(this)->show();
}
void TForm::close()
{
    qt(this)->close();
}

void TForm::announce(const String &message)
{
    Accessibility::announce(qt(this), toQString(message));
}

// TApplication

namespace {

// The machine is set up before the application object exists: as the build says, unless a
// test has set it up for a machine of its own.
struct MachineSetUp
{
    MachineSetUp()
    {
        // Setting up again would replace the machine a test has prepared, so an existing one is
        // kept.
        if (!Machine::isSetUp())
            Machine::setUp(machineInputsOfTheBuild());
    }
};

} // namespace

struct ApplicationPeer
{
    // The machine is missing from the initialiser list but is still constructed before the
    // application, because members are initialised in the order they are declared. Swapping the
    // two declarations would break that.
    explicit ApplicationPeer(const char *programPath)
        : application(programPath)
    {
        application.setDesktopFileName(applicationIdOfTheBuild());
    }

    MachineSetUp machine; // first: before the application object
    QtApplication application;
};

TApplication::TApplication(const char *programPath)
    : m_peer(std::make_unique<ApplicationPeer>(programPath))
{
}

// Defaulted here, where ApplicationPeer is a complete type, as the unique_ptr needs to delete it.
TApplication::~TApplication() = default;

int TApplication::run()
{
    // Without a form there is nothing to show, so the event loop is not entered and the result is
    // 0.
    if (m_forms.empty())
        return 0;
    // Just the first form in the list is shown here; other forms need a show() of their own. The
    // event loop's result is then returned to the caller.
    m_forms.front()->show();
    return m_peer->application.run();
}
