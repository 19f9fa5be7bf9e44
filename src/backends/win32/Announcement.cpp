// SPDX-License-Identifier: GPL-3.0-or-later
#include "Announcement.h"

#include "Owners.h"

#include <uiautomationcore.h>

namespace {

// UI Automation's values, which the compiler's headers may not have yet.
constexpr int NotificationKindActionCompleted = 2;
constexpr int NotificationProcessingMostRecent = 3; // a newer message replaces one not yet read

using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IRawElementProviderSimple **);
using RaiseNotificationEvent
    = HRESULT(WINAPI *)(IRawElementProviderSimple *, int, int, BSTR, BSTR);

// Looked up when first needed, so the program starts on a Windows without them; from the
// system's folder only, never from the program's.
template <class Function> Function automationFunction(const char *name)
{
    static HMODULE automation = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return automation ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(automation, name)))
                      : nullptr;
}

} // namespace

namespace Announcement {

void say(HWND window, const String &message)
{
    static const auto hostProvider = automationFunction<HostProviderFromHwnd>("UiaHostProviderFromHwnd");
    static const auto raise = automationFunction<RaiseNotificationEvent>("UiaRaiseNotificationEvent");
    if (!hostProvider || !raise || !window)
        return;
    ComReference<IRawElementProviderSimple> provider;
    if (FAILED(hostProvider(window, provider.receive())) || !provider.get())
        return;
    const ComString text(SysAllocStringLen(reinterpret_cast<const OLECHAR *>(message.data()), UINT(message.size())));
    const ComString activity(SysAllocString(L"Kalvoranz.Bits"));
    raise(provider.get(), NotificationKindActionCompleted, NotificationProcessingMostRecent, text.get(),
        activity.get());
}

} // namespace Announcement
