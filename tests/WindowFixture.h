// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ApplicationMain.h"
#include "QtWidgets.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <map>
#include <memory>

// Counts a button's clicks while it lives, passing each on to the button's own handler.
class ClickCounter
{
public:
    explicit ClickCounter(TButton *button)
        : m_button(button)
        , m_handler(button->OnClick)
    {
        button->OnClick = [this](TObject *Sender) {
            ++m_count;
            if (m_handler)
                m_handler(Sender);
        };
    }
    ~ClickCounter() { m_button->OnClick = m_handler; }
    ClickCounter(const ClickCounter &) = delete;
    ClickCounter &operator=(const ClickCounter &) = delete;

    int count() const { return m_count; }

private:
    TButton *m_button;
    TNotifyEvent m_handler;
    int m_count = 0;
};

// A fresh trainer window for each test, as at program start: the module's variables are
// zero, the window is created from its layout, shown and active.
class WindowFixture
{
public:
    std::unique_ptr<TForm1> open()
    {
        Total = 0;
        LastWeight = 0.0;
        Weights = {};
        auto form = std::make_unique<TForm1>();
        QtForm *window = qt(form.get());
        window->show();
        window->activateWindow();
        // Fails the test that asked, and goes on: a test of an inactive window tests nothing.
        if (!QTest::qWaitForWindowActive(window))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return form;
    }

    // The window's field of that name, as the test knows the window's fields; null for any
    // other name.
    static TControl *field(const TForm1 &form, const QString &name)
    {
        const std::map<QString, TControl *> fields {
            { QStringLiteral("lblOutput"), form.lblOutput },
            { QStringLiteral("Panel1"), form.Panel1 },
            { QStringLiteral("StaticText1"), form.StaticText1 },
            { QStringLiteral("StaticText2"), form.StaticText2 },
            { QStringLiteral("StaticText3"), form.StaticText3 },
            { QStringLiteral("GroupBox1"), form.GroupBox1 },
            { QStringLiteral("BitBtn2"), form.BitBtn2 },
            { QStringLiteral("BitBtn3"), form.BitBtn3 },
            { QStringLiteral("StaticText6"), form.StaticText6 },
            { QStringLiteral("Label3"), form.Label3 },
            { QStringLiteral("StaticText7"), form.StaticText7 },
            { QStringLiteral("Label4"), form.Label4 },
            { QStringLiteral("StaticText8"), form.StaticText8 },
            { QStringLiteral("StaticText9"), form.StaticText9 },
            { QStringLiteral("StaticText10"), form.StaticText10 },
            { QStringLiteral("StaticText11"), form.StaticText11 },
            { QStringLiteral("HexLabel"), form.HexLabel },
            { QStringLiteral("StaticText4"), form.StaticText4 },
            { QStringLiteral("HexLabel0"), form.HexLabel0 },
            { QStringLiteral("StaticText5"), form.StaticText5 },
            { QStringLiteral("StaticText12"), form.StaticText12 },
            { QStringLiteral("HexLabel1"), form.HexLabel1 },
        };
        const auto it = fields.find(name);
        return it == fields.end() ? nullptr : it->second;
    }

    // What the window's client area shows, one image pixel per layout pixel.
    static QImage paintedClient(const TForm1 &form)
    {
        return qt(&form)->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Where the window opens, frame included (tests/window-place.json).
    static QRect outerBounds() { return { WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT }; }
    // Its client area's size where the classic frame is assumed.
    static QSize classicClientSize() { return { CLASSIC_CLIENT_WIDTH, CLASSIC_CLIENT_HEIGHT }; }

    // The centre of the lamp of column p, in client coordinates.
    static QPoint lampCentre(int p)
    {
        return { BIT_COLUMNS_LAMP_X + BIT_COLUMNS_PITCH * p, BIT_COLUMNS_LAMP_Y };
    }

    // Empty where left ends before right begins; otherwise where each ends and begins.
    static QString overlap(const QWidget *left, const QWidget *right)
    {
        if (left->geometry().right() < right->geometry().left())
            return {};
        return QStringLiteral("%1 ends at x = %2, %3 begins at x = %4")
            .arg(left->objectName())
            .arg(left->geometry().right())
            .arg(right->objectName())
            .arg(right->geometry().left());
    }

    // Moves the window to the screen of that name, offset from its top left corner, and waits
    // until the window is on it.
    static void moveToScreen(QWidget *window, const QString &screenName, const QPoint &offset)
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->name() == screenName) {
                window->move(screen->geometry().topLeft() + offset);
                QTRY_COMPARE(window->windowHandle()->screen(), screen);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no screen named ") + screenName));
    }

    static void clickBit(int bitNumber)
    {
        QTest::mouseClick(qt(BitButtons[7 - bitNumber]), Qt::LeftButton);
    }

    // What a double click delivers: press, release, double-click press, release.
    static void doubleClick(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        const QPoint centre = widget->rect().center();
        QMouseEvent secondPress(QEvent::MouseButtonDblClick, centre, widget->mapToGlobal(centre),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &secondPress);
        QTest::mouseRelease(widget, Qt::LeftButton);
    }
};
