// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the trainer's window as assistive technology on Windows does, through oleacc, and
// prints it for the tests: one line per object, indented by its depth:
//   role | name | description | states | default action | left top width height
//   accessible_probe tree            the whole window
//   accessible_probe press NAME      the default action of the first object of that name
// The exit status is 1 where the window or the object is not found.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t *text, int length = -1)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back();
    return out;
}

VARIANT self()
{
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = CHILDID_SELF;
    return id;
}

template <class Getter> std::string text(IAccessible *object, Getter getter)
{
    BSTR value = nullptr;
    if ((object->*getter)(self(), &value) != S_OK || !value)
        return {};
    std::string out = utf8(value, int(SysStringLen(value)));
    SysFreeString(value);
    return out;
}

std::string roleName(long role)
{
    wchar_t name[128] {};
    GetRoleTextW(DWORD(role), name, 128);
    return utf8(name);
}

std::string stateNames(long state)
{
    std::string names;
    for (long bit = 1; bit && bit <= 0x40000000; bit <<= 1) {
        if (!(state & bit))
            continue;
        wchar_t name[128] {};
        GetStateTextW(DWORD(bit), name, 128);
        names += (names.empty() ? "" : ",") + utf8(name);
    }
    return names;
}

void print(IAccessible *object, int depth)
{
    VARIANT role;
    VARIANT state;
    VariantInit(&role);
    VariantInit(&state);
    object->get_accRole(self(), &role);
    object->get_accState(self(), &state);
    long left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, self());
    std::printf("%*s%s | %s | %s | %s | %s | %ld %ld %ld %ld\n", depth * 2, "",
        roleName(role.vt == VT_I4 ? role.lVal : 0).c_str(), text(object, &IAccessible::get_accName).c_str(),
        text(object, &IAccessible::get_accDescription).c_str(),
        stateNames(state.vt == VT_I4 ? state.lVal : 0).c_str(),
        text(object, &IAccessible::get_accDefaultAction).c_str(), left, top, width, height);
}

// Walks the objects below object, depth first; visit returns true to stop.
template <class Visit> bool walk(IAccessible *object, int depth, Visit visit)
{
    if (visit(object, depth))
        return true;
    long count = 0;
    object->get_accChildCount(&count);
    for (long i = 1; i <= count; ++i) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = i;
        IDispatch *dispatch = nullptr;
        if (object->get_accChild(id, &dispatch) != S_OK || !dispatch)
            continue;
        IAccessible *child = nullptr;
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&child));
        dispatch->Release();
        if (!child)
            continue;
        const bool stop = walk(child, depth + 1, visit);
        child->Release();
        if (stop)
            return true;
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    CoInitialize(nullptr);
    HWND window = FindWindowW(L"KalvoranzForm", nullptr);
    IAccessible *root = nullptr;
    if (!window
        || AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
               reinterpret_cast<void **>(&root))
            != S_OK) {
        std::fprintf(stderr, window ? "no accessible object for the trainer's window\n" : "no window of the trainer\n");
        return 1;
    }
    const std::wstring command = argc > 1 ? argv[1] : L"tree";
    bool found = true;
    if (command == L"tree") {
        walk(root, 0, [](IAccessible *object, int depth) {
            print(object, depth);
            return false;
        });
    } else if (command == L"press" && argc > 2) {
        const std::string wanted = utf8(argv[2]);
        found = walk(root, 0, [&wanted](IAccessible *object, int) {
            if (text(object, &IAccessible::get_accName) != wanted)
                return false;
            return object->accDoDefaultAction(self()) == S_OK;
        });
    }
    root->Release();
    std::fflush(stdout);
    return found ? 0 : 1;
}
