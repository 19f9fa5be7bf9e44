// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The root of everything that can raise an event.
class TObject
{
public:
    virtual ~TObject() = default;
};

// An event handler: told which object raised the event, it returns nothing.
using TNotifyEvent = std::function<void(TObject *Sender)>;
