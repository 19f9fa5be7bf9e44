// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include <cassert>

namespace {

// Points to the platform that Backend::platform() hands out. The application's constructor sets it
// and its destructor clears it, so controls can be made only in between.
Backend::Platform *running = nullptr;

} // namespace

Backend::Platform &Backend::platform()
{
    assert(running && "a control made before the application object");
    return *running;
}

TApplication::TApplication(const char *programPath, Backend::Factory backend)
    : m_platform(backend(programPath))
{
    running = m_platform.get();
}

TApplication::~TApplication()
{
    // The forms go while the platform can still be reached, since their controls may call on it as
    // they are destroyed.
    m_forms.clear();
    running = nullptr;
}

int TApplication::run()
{
    if (m_forms.empty())
        return 0;
    TForm &main = *m_forms.front();
    main.show();
    return m_platform->run(main);
}

String TApplication::taskbarName(const String &programFile)
{
#ifdef _WIN32
    const std::size_t folderEnd = programFile.find_last_of(u"\\/");
#else
    const std::size_t folderEnd = programFile.rfind(u'/');
#endif
    String name = programFile.substr(folderEnd == String::npos ? 0 : folderEnd + 1);
    // "FOO.BAR.EXE" is cut to "FOO" and ends as "Foo".
    name = name.substr(0, name.find(u'.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = toLower(name[i]);
    return name;
}
