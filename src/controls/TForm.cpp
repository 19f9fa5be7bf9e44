// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm.h"

bool TForm::bindField(const String &name, TControl *control)
{
    const auto field = m_fields.find(name);
    return field != m_fields.end() && field->second(control);
}

TNotifyEvent TForm::handler(const String &name)
{
    const auto handler = m_handlers.find(name);
    return handler == m_handlers.end() ? TNotifyEvent() : handler->second;
}
