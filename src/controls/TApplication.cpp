// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

String TApplication::taskbarName(const String &programFile)
{
#ifdef _WIN32
    const std::size_t folderEnd = programFile.find_last_of(u"\\/");
#else
    const std::size_t folderEnd = programFile.rfind(u'/');
#endif
    String name = programFile.substr(folderEnd == String::npos ? 0 : folderEnd + 1);
    name = name.substr(0, name.find(u'.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = toLower(name[i]);
    return name;
}
