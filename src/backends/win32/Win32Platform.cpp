// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32Platform.h"

#include "ProgramError.h"
#include "TForm.h"
#include "Win32Peer.h"
#include "Win32Windows.h"

#include <objbase.h>

#include <cstdio>

namespace {

class Win32Platform : public Backend::Platform
{
public:
    Win32Platform()
    {
        // The controls hand their accessibility objects to other programs through COM.
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
            stopWithProgramError(u"Windows started no COM for assistive technology");
        Win32Windows::registerClasses();
    }
    ~Win32Platform() override { CoUninitialize(); }

    std::unique_ptr<Backend::ControlPeer> createPeer(
        TControl &control, const Backend::PeerTraits &traits) override
    {
        return std::make_unique<Win32ControlPeer>(control, traits);
    }
    std::unique_ptr<Backend::FormPeer> createFormPeer(TForm &form) override
    {
        return std::make_unique<Win32FormPeer>(form);
    }

    int run(TForm &mainForm) override
    {
        return Win32Windows::runMessageLoop(Win32Peer::of(&mainForm)->hwnd());
    }

    bool highContrast() const override
    {
        HIGHCONTRASTW contrast { sizeof(contrast), 0, nullptr };
        return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)
            && (contrast.dwFlags & HCF_HIGHCONTRASTON);
    }

    void tellProgramError(const String &line) override
    {
        // A program started from Explorer or the Start menu has no standard error: the line is
        // shown in a message box there. Where a caller has given it one, it goes there, as on
        // Linux.
        HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
        if (errors && errors != INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "%s\n", toUtf8(line).c_str());
            std::fflush(stderr);
        } else {
            MessageBoxW(nullptr, wide(line), L"Kalvoranz", MB_OK | MB_ICONERROR);
        }
    }
};

} // namespace

namespace Win32Backend {

std::unique_ptr<Backend::Platform> create(const char *)
{
    return std::make_unique<Win32Platform>();
}

} // namespace Win32Backend
