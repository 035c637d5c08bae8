#include "painters/designobjects/theme_library.h"

#include "kz/shell/util.h"
#include "support/file.h"
#include "support/path.h"

namespace kz {
namespace {

using SwitchProc = void(int on);
using LoadProc = void(const wchar_t* themeFolder);

// A relative path starts at the product's folder.
std::wstring PathSetting(const wchar_t* key, const wchar_t* fallback)
{
    wchar_t path[MAX_PATH];
    KZ_UtilGetProfStr(nullptr, L"Window", key, fallback, path, MAX_PATH);
    return MakeAbsolute(path, InstallFolder());
}

// The library may be installed at any time: each paint looks for it until it is found, and then it stays loaded.
SwitchProc* FindThemeSwitch()
{
    static const std::wstring path = PathSetting(L"ThemeLibrary", L"limnex.dll");
    static HMODULE library = nullptr;
    if (!library && FileExists(path)) {
        library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (auto* load = FindExport<LoadProc>(library, "LoadLimnex"))
            load(PathSetting(L"ThemeFolder", L"themes").c_str());
    }
    return FindExport<SwitchProc>(library, "SetLimnex");
}

} // namespace

ThemedPainting::ThemedPainting() : m_switch(FindThemeSwitch())
{
    if (!m_switch)
        return;
    OutputDebugStringW(L"Open ++++++++++\r\n");
    m_switch(1);
}

ThemedPainting::~ThemedPainting()
{
    if (!m_switch)
        return;
    m_switch(0);
    OutputDebugStringW(L"Close ---------\r\n");
}

} // namespace kz
