// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPlatform.h"

#include "Accessibility.h"
#include "BuildInputs.h"
#include "IconFile.h"
#include "Machine.h"
#include "QtApplication.h"
#include "QtControlWidget.h"
#include "QtFont.h"
#include "QtForm.h"
#include "QtTypes.h"
#include "TForm.h"

#include <QAccessible>
#include <QPointer>
#include <QScrollBar>

#include <cstdio>

namespace {

// What every peer on Qt is: a widget, and the widget its children go on.
class QtWidgetPeer
{
public:
    virtual QWidget *widget() const = 0;
    virtual QWidget *container() const { return widget(); }

protected:
    ~QtWidgetPeer() = default;
};

// The peer of a control of any kind, on the widget given. The widget usually goes with its
// parent widget, before the control; one that is still there when the control goes goes
// with it.
template <class Interface> class QtPeer : public Interface, public QtWidgetPeer
{
public:
    explicit QtPeer(QWidget *widget)
        : m_widget(widget)
    {
    }
    ~QtPeer() override { delete m_widget; }

    QWidget *widget() const override { return m_widget; }

    void setParent(Backend::ControlPeer *parent) override
    {
        auto *parentPeer = dynamic_cast<QtWidgetPeer *>(parent);
        m_widget->setParent(parentPeer ? parentPeer->container() : nullptr);
    }
    void setName(const String &name) override { m_widget->setObjectName(toQString(name)); }
    void setBounds(const Backend::Rect &bounds) override { m_widget->setGeometry(toQRect(bounds)); }
    // A parentless widget would be a window of its own.
    void setVisible(bool visible) override
    {
        if (m_widget->parentWidget())
            m_widget->setVisible(visible);
    }
    void setFont(const TFont &font) override { QtFont::applyTo(font, m_widget); }
    Backend::Size textExtent(std::u16string_view text) const override
    {
        const QFontMetrics metrics = m_widget->fontMetrics();
        return { metrics.horizontalAdvance(toQString(text)), metrics.height() };
    }
    void repaint() override { m_widget->update(); }
    void takeFocus() override { m_widget->setFocus(Qt::OtherFocusReason); }
    void accessibleChanged(Backend::AccessibleChange change) override
    {
        Accessibility::changed(m_widget, change);
    }

protected:
    QPointer<QWidget> m_widget;
};

class QtFormPeer : public QtPeer<Backend::FormPeer>
{
public:
    explicit QtFormPeer(TForm &form)
        : QtPeer(new QtForm(form))
    {
    }

    QWidget *container() const override { return window()->client(); }

    // A window is placed and shown by its own calls.
    void setBounds(const Backend::Rect &) override { }
    void setVisible(bool) override { }
    void repaint() override
    {
        QPalette palette = window()->palette();
        palette.setColor(QPalette::Window, toQColor(window()->form().color()));
        window()->setPalette(palette);
        window()->client()->update();
    }

    void setCaption(const String &caption) override
    {
        window()->setWindowTitle(toQString(caption));
    }
    void setIcon(const String &name) override
    {
        window()->setWindowIcon(
            iconFromFile(QStringLiteral(":/icons/%1.xpm").arg(toQString(name))));
    }
    void setDesignedBounds(const Backend::Rect &outer) override
    {
        window()->setDesignedBounds(toQRect(outer));
    }
    void show() override { window()->show(); }
    void close() override { window()->close(); }
    void announce(const String &message) override
    {
        Accessibility::announce(window(), toQString(message));
    }
    Backend::Rect visibleContent() const override
    {
        const QScrollArea &area = *window();
        return { area.horizontalScrollBar()->value(), area.verticalScrollBar()->value(),
            area.viewport()->width(), area.viewport()->height() };
    }
    void scrollTo(Backend::Point position) override
    {
        window()->horizontalScrollBar()->setValue(position.x);
        window()->verticalScrollBar()->setValue(position.y);
    }

private:
    QtForm *window() const { return static_cast<QtForm *>(m_widget.data()); }
};

// The machine is set up before the application object exists: as the build says, unless a
// test has set it up for a machine of its own.
struct MachineSetUp
{
    MachineSetUp()
    {
        if (!Machine::isSetUp())
            Machine::setUp(machineInputsOfTheBuild());
    }
};

class QtPlatform : public Backend::Platform
{
public:
    explicit QtPlatform(const char *programPath)
        : m_application(programPath)
    {
        m_application.setDesktopFileName(applicationIdOfTheBuild());
    }

    std::unique_ptr<Backend::ControlPeer> createPeer(
        TControl &control, const Backend::PeerTraits &traits) override
    {
        return std::make_unique<QtPeer<Backend::ControlPeer>>(new QtControlWidget(control, traits));
    }
    std::unique_ptr<Backend::FormPeer> createFormPeer(TForm &form) override
    {
        return std::make_unique<QtFormPeer>(form);
    }
    int run(TForm &) override { return m_application.run(); }
    // Qt 6.4 and 6.8 cannot tell, and the window keeps the classic palette whatever the
    // desktop's theme.
    bool highContrast() const override { return false; }
    void tellProgramError(const String &line) override
    {
        std::fprintf(stderr, "%s\n", toUtf8(line).c_str());
        std::fflush(stderr);
    }

private:
    MachineSetUp m_machine; // first: before the application object
    QtApplication m_application;
};

} // namespace

namespace QtBackend {

std::unique_ptr<Backend::Platform> create(const char *programPath)
{
    return std::make_unique<QtPlatform>(programPath);
}

QWidget *widgetOf(const TControl &control)
{
    return dynamic_cast<QtWidgetPeer &>(control.peer()).widget();
}

} // namespace QtBackend
