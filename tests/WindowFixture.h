// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ApplicationMain.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>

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
        form->show();
        form->activateWindow();
        // Fails the test that asked, and goes on: a test of an inactive window tests nothing.
        if (!QTest::qWaitForWindowActive(form.get()))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return form;
    }

    // What the window's client area shows, one image pixel per layout pixel.
    static QImage paintedClient(const TForm1 &form)
    {
        return form.client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The centre of the lamp of column p, in client coordinates.
    static QPoint lampCentre(int p) { return { 53 + 34 * p, 112 }; }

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
        QTest::mouseClick(BitButtons[7 - bitNumber], Qt::LeftButton);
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
