// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the trainer's window as assistive technology on Windows does, through oleacc, and
// prints it for the tests: one line per object, indented by its depth:
//   role | name | description | states | default action | left top width height
//   accessible_probe tree            the whole window
//   accessible_probe press NAME      the default action of the first object of that name
// and what Explorer shows of its program file:
//   accessible_probe file-icon       the sizes of the images of the file's first icon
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
        if (!names.empty())
            names += ',';
        names += utf8(name);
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
        roleName(role.vt == VT_I4 ? role.lVal : 0).c_str(),
        text(object, &IAccessible::get_accName).c_str(),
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

// Keeps the first name it is given, where that is a number; a name that is a string would not
// outlive the enumeration.
BOOL CALLBACK firstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found)
{
    *reinterpret_cast<LPWSTR *>(found) = IS_INTRESOURCE(name) ? name : nullptr;
    return FALSE;
}

// The sizes of the images in the first icon of the window's program file, the one Explorer
// shows.
std::string fileIconSizes(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    wchar_t path[MAX_PATH] {};
    DWORD length = MAX_PATH;
    const bool named = handle && QueryFullProcessImageNameW(handle, 0, path, &length);
    if (handle)
        CloseHandle(handle);
    HMODULE file = named
        ? LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE)
        : nullptr;
    if (!file)
        return "no file";
    std::string sizes;
    LPWSTR name = nullptr;
    EnumResourceNamesW(file, RT_GROUP_ICON, firstName, reinterpret_cast<LONG_PTR>(&name));
    HRSRC group = name ? FindResourceW(file, name, RT_GROUP_ICON) : nullptr;
    if (const auto *bytes
        = group ? static_cast<const BYTE *>(LockResource(LoadResource(file, group))) : nullptr) {
        // The group's header, then one entry of 14 bytes for each image; a width of 0 is 256.
        const WORD count = *reinterpret_cast<const WORD *>(bytes + 4);
        for (WORD i = 0; i < count; ++i) {
            const int width = bytes[6 + 14 * i];
            sizes += std::to_string(width ? width : 256) + " ";
        }
    }
    FreeLibrary(file);
    if (!sizes.empty())
        sizes.pop_back();
    return sizes;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    CoInitialize(nullptr);
    HWND window = FindWindowW(L"KalvoranzForm", nullptr);
    IAccessible *root = nullptr;
    if (!window
        || AccessibleObjectFromWindow(
               window, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void **>(&root))
            != S_OK) {
        std::fprintf(stderr,
            window ? "no accessible object for the trainer's window\n"
                   : "no window of the trainer\n");
        return 1;
    }
    const std::wstring command = argc > 1 ? argv[1] : L"tree";
    bool found = true;
    if (command == L"file-icon") {
        std::printf("%s\n", fileIconSizes(window).c_str());
    } else if (command == L"tree") {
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
