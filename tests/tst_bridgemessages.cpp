// SPDX-License-Identifier: GPL-3.0-or-later
// Which of Qt's messages about a screen reader are dropped, and that all others go on.
#include "BridgeMessages.h"

#include <QLoggingCategory>
#include <QTest>

namespace {

// Sends warnings through Qt's logging once the filter from BridgeMessages is in place, and
// compares what still arrives at a handler installed beforehand. That handler collects the texts
// in this list, which all rows share and each row empties before it logs its one message.
QStringList passedOn; // what reached the usual message handler

void usualHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passedOn << message;
}

} // namespace

class TestBridgeMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The order counts: the collecting handler has to be in place before the filter is set up,
    // since it is where messages that are not dropped are expected to arrive.
    void initTestCase()
    {
        qInstallMessageHandler(usualHandler);
        BridgeMessages::dropScreenReaderNoise();
    }
    void messages_data();
    void messages();
};

void TestBridgeMessages::messages_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("dropped");

    const QString bridge = QStringLiteral("qt.accessibility.atspi");
    QTest::newRow("late key answer (Qt 6.4)")
        << QStringLiteral("default")
        << QStringLiteral("QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\"")
        << true;
    QTest::newRow("subscription (Qt 6.8)")
        << bridge << QStringLiteral("Subscription string not handled: \"object:announcement\"")
        << true;
    QTest::newRow("unknown method (Qt 6.11)")
        << bridge
        << QStringLiteral("AtSpiAdaptor::applicationInterface does not implement "
                          "\"GetApplicationBusAddress\" \"/org/a11y/atspi/accessible/root\"")
        << true;
    // This row and the next vary one half each: the bridge's category with another text, then a
    // known text under another category. Neither half alone may cause a drop.
    QTest::newRow("other bridge message")
        << bridge << QStringLiteral("Could not find interface") << false;
    QTest::newRow("same words, other category")
        << QStringLiteral("qt.qpa.xcb") << QStringLiteral("Subscription string not handled")
        << false;
    QTest::newRow("a program's warning")
        << QStringLiteral("default") << QStringLiteral("kalvoranz: something") << false;
}

void TestBridgeMessages::messages()
{
    QFETCH(QString, category);
    QFETCH(QString, message);
    QFETCH(bool, dropped);
    passedOn.clear();
    // QLoggingCategory keeps the pointer to its name without copying it, so the byte array must
    // outlive the category.
    const QByteArray name = category.toLatin1();
    const QLoggingCategory logging(name.constData());
    // Without noquote() the QString would be logged in quotes with its inner quotes escaped, and
    // would no longer equal the row's text.
    qCWarning(logging).noquote() << message;
    QCOMPARE(passedOn, dropped ? QStringList() : QStringList { message });
}

QTEST_APPLESS_MAIN(TestBridgeMessages)
#include "tst_bridgemessages.moc"
