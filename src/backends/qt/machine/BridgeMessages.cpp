// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeMessages.h"

#include <QString>
#include <QtGlobal>

#include <cstring>

namespace {

// Chains a filter before the previously installed message handler, which still gets every fatal or
// unmatched message.
QtMessageHandler usualMessageHandler = nullptr;

bool isScreenReaderNoise(const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"QSpiApplication::keyEventError"))
        return true;
    // The category can be null, which strcmp must not receive.
    return context.category && std::strcmp(context.category, "qt.accessibility.atspi") == 0
        && (message.startsWith(u"Subscription string not handled")
            || message.contains(u"does not implement"));
}

void dropNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg && isScreenReaderNoise(context, message))
        return;
    usualMessageHandler(type, context, message);
}

} // namespace

void BridgeMessages::dropScreenReaderNoise()
{
    // Install once: a second call would save dropNoise itself, and passed messages would recurse
    // endlessly.
    usualMessageHandler = qInstallMessageHandler(dropNoise);
}
