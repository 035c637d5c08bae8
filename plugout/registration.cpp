// Registration for the current user alone, so that no administrator is needed. Unregistering removes every key that
// registering wrote, and nothing else.

#include "plugout/objects.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::plugout {
namespace {

constexpr wchar_t kClassesRoot[] = L"Software\\Classes\\";
constexpr wchar_t kAppId[] = L"{4BBB82DE-B6E5-4860-ADA6-AD7EA5F9DB8D}";
constexpr wchar_t kLibraryId[] = L"{4A75DD25-8AC2-4169-AEA6-5F5E4213B01A}";
constexpr wchar_t kLibraryVersion[] = L"17.0";
constexpr wchar_t kLibraryName[] = L"KZVSX_PlugOut 17.0 Type Library";
constexpr wchar_t kModuleName[] = L"KZVSX_PlugOut.DLL";
// The system's marshaller of automation interfaces, which reads the type library.
constexpr wchar_t kAutomationMarshaller[] = L"{00020424-0000-0000-C000-000000000046}";

struct InterfaceRow {
    const IID* id;
    const wchar_t* name;
};

const InterfaceRow kInterfaces[] = {
    {&IID_IKZVSX_PlugOut, L"IKZVSX_PlugOut"},
    {&IID_IKZVSX_SheetWindow, L"IKZVSX_SheetWindow"},
    {&IID_IKZVSX_Command, L"IKZVSX_Command"},
    {&IID_IKZVSX_DBProfile, L"IKZVSX_DBProfile"},
    {&IID_IKZVSX_Dialogs, L"IKZVSX_Dialogs"},
    {&IID_IKZVSX_DBAccess, L"IKZVSX_DBAccess"},
    {&IID_IKZVSX_ShellCallBack, L"IKZVSX_ShellCallBack"},
    {&IID_IKZVSX_Window, L"IKZVSX_Window"},
    {&IID_IKZVSX_LibraryManager, L"IKZVSX_LibraryManager"},
    {&IID_IKZVSX_RavelinManager, L"IKZVSX_RavelinManager"},
    {&IID_IKZVSX_SQLProvider, L"IKZVSX_SQLProvider"},
};

// Writes a key's values; a null name is the default value.
HRESULT Write(const std::wstring& key, std::initializer_list<std::pair<const wchar_t*, std::wstring>> values)
{
    HKEY handle = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, (kClassesRoot + key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                     &handle, nullptr);
    for (const auto& [name, value] : values) {
        if (status == ERROR_SUCCESS)
            status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    if (handle)
        RegCloseKey(handle);
    return HRESULT_FROM_WIN32(status);
}

HRESULT Remove(const std::wstring& key)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, (kClassesRoot + key).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

// Every key that registration writes, the outermost of each tree; the AppID and CLSID roots are never among them.
std::vector<std::wstring> WrittenKeys()
{
    std::vector<std::wstring> keys = {std::wstring(L"AppID\\") + kAppId, std::wstring(L"AppID\\") + kModuleName,
                                      std::wstring(L"TypeLib\\") + kLibraryId};
    for (const ClassRow& row : kClasses) {
        keys.push_back(row.versionedProgId);
        keys.push_back(row.progId);
        keys.push_back(L"CLSID\\" + GuidText(*row.id));
    }
    for (const InterfaceRow& row : kInterfaces)
        keys.push_back(L"Interface\\" + GuidText(*row.id));
    return keys;
}

HRESULT WriteClass(const ClassRow& row, const std::wstring& module)
{
    const std::wstring classKey = L"CLSID\\" + GuidText(*row.id);
    KZ_RETURN_IF_FAILED(Write(row.versionedProgId, {{nullptr, row.name}}));
    KZ_RETURN_IF_FAILED(Write(std::wstring(row.versionedProgId) + L"\\CLSID", {{nullptr, GuidText(*row.id)}}));
    KZ_RETURN_IF_FAILED(Write(row.progId, {{nullptr, row.name}}));
    KZ_RETURN_IF_FAILED(Write(std::wstring(row.progId) + L"\\CLSID", {{nullptr, GuidText(*row.id)}}));
    KZ_RETURN_IF_FAILED(Write(std::wstring(row.progId) + L"\\CurVer", {{nullptr, row.versionedProgId}}));
    // Written anew, so that nothing of an earlier registration stays.
    KZ_RETURN_IF_FAILED(Remove(classKey));
    if (row.writesAppId)
        KZ_RETURN_IF_FAILED(Write(classKey, {{nullptr, row.name}, {L"AppID", kAppId}}));
    else
        KZ_RETURN_IF_FAILED(Write(classKey, {{nullptr, row.name}}));
    KZ_RETURN_IF_FAILED(Write(classKey + L"\\ProgID", {{nullptr, row.versionedProgId}}));
    KZ_RETURN_IF_FAILED(Write(classKey + L"\\VersionIndependentProgID", {{nullptr, row.progId}}));
    KZ_RETURN_IF_FAILED(Write(classKey + L"\\Programmable", {}));
    KZ_RETURN_IF_FAILED(Write(classKey + L"\\InprocServer32", {{nullptr, module}, {L"ThreadingModel", L"Apartment"}}));
    return Write(classKey + L"\\TypeLib", {{nullptr, kLibraryId}});
}

HRESULT WriteTypeLibrary(const std::wstring& module)
{
    const std::wstring version = std::wstring(L"TypeLib\\") + kLibraryId + L"\\" + kLibraryVersion;
    const wchar_t* platform = sizeof(void*) == 8 ? L"\\0\\win64" : L"\\0\\win32";
    KZ_RETURN_IF_FAILED(Write(version, {{nullptr, kLibraryName}}));
    KZ_RETURN_IF_FAILED(Write(version + platform, {{nullptr, module}}));
    KZ_RETURN_IF_FAILED(Write(version + L"\\FLAGS", {{nullptr, L"0"}}));
    KZ_RETURN_IF_FAILED(Write(version + L"\\HELPDIR", {{nullptr, FolderOf(module)}}));
    for (const InterfaceRow& row : kInterfaces) {
        const std::wstring key = L"Interface\\" + GuidText(*row.id);
        KZ_RETURN_IF_FAILED(Write(key, {{nullptr, row.name}}));
        KZ_RETURN_IF_FAILED(Write(key + L"\\ProxyStubClsid32", {{nullptr, kAutomationMarshaller}}));
        KZ_RETURN_IF_FAILED(Write(key + L"\\TypeLib", {{nullptr, kLibraryId}, {L"Version", kLibraryVersion}}));
    }
    return S_OK;
}

HRESULT RemoveAll()
{
    HRESULT result = S_OK;
    for (const std::wstring& key : WrittenKeys()) {
        if (const HRESULT removed = Remove(key); FAILED(removed))
            result = removed;
    }
    return result;
}

} // namespace
} // namespace kz::plugout

using namespace kz::plugout;

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    const std::wstring module = kz::ModulePath(kz::ThisModule());
    HRESULT result = Write(std::wstring(L"AppID\\") + kAppId, {{nullptr, L"KZVSX_PlugOut"}});
    if (SUCCEEDED(result))
        result = Write(std::wstring(L"AppID\\") + kModuleName, {{L"AppID", kAppId}});
    for (const ClassRow& row : kClasses) {
        if (SUCCEEDED(result))
            result = WriteClass(row, module);
    }
    if (SUCCEEDED(result))
        result = WriteTypeLibrary(module);
    // Half a registration is worse than none.
    if (FAILED(result))
        RemoveAll();
    return result;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return RemoveAll();
}
