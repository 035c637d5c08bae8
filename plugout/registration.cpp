// Registration for the current user alone, so that no administrator is needed. The application identifier and the
// classes are written by the module's registry scripts (their HKCR stands for the user's classes); the type library
// and its interfaces by code. Unregistering removes every key that registering wrote, and nothing else.

#include "plugout/objects.h"
#include "plugout/resource_ids.h"
#include "support/path.h"
#include "support/text.h"

#include <optional>

namespace kz::plugout {
namespace {

constexpr wchar_t kClassesRoot[] = L"Software\\Classes\\";
constexpr wchar_t kAppId[] = L"{4BBB82DE-B6E5-4860-ADA6-AD7EA5F9DB8D}";
constexpr wchar_t kLibraryId[] = L"{4A75DD25-8AC2-4169-AEA6-5F5E4213B01A}";
constexpr wchar_t kLibraryVersion[] = L"17.0";
constexpr wchar_t kLibraryName[] = L"KZVSX_PlugOut 17.0 Type Library";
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

// The keys of the type library and its interfaces, the outermost of each tree.
std::vector<std::wstring> LibraryKeys()
{
    std::vector<std::wstring> keys = {std::wstring(L"TypeLib\\") + kLibraryId};
    for (const InterfaceRow& row : kInterfaces)
        keys.push_back(L"Interface\\" + GuidText(*row.id));
    return keys;
}

const int kScripts[] = {KZVSX_REGISTRY_APPID,   KZVSX_REGISTRY_PLUGOUT,   KZVSX_REGISTRY_SHEETWINDOW,
                        KZVSX_REGISTRY_CMDINFO, KZVSX_REGISTRY_DBPROFILE, KZVSX_REGISTRY_DIALOGS,
                        KZVSX_REGISTRY_DBACCESS};

// One registry script: keys in braces, each perhaps with a default value ("= s 'text'"), values ("val name = s
// 'text'"), and the marks NoRemove (kept when unregistering) and ForceRemove (written anew).
class Script {
public:
    Script(std::wstring text, std::wstring module) : m_text(std::move(text)), m_module(std::move(module)) {}

    HRESULT Run(bool registering)
    {
        m_at = 0;
        // The root: HKCR, the user's classes here.
        if (Next() != L"HKCR" || Next() != L"{")
            return E_UNEXPECTED;
        return Keys(L"", registering);
    }

private:
    // The keys of one brace level up to its closing brace.
    HRESULT Keys(const std::wstring& parent, bool registering)
    {
        for (std::wstring token = Next(); token != L"}"; token = Next()) {
            if (token.empty())
                return E_UNEXPECTED;
            bool keep = false;
            bool anew = false;
            if (EqualsNoCase(token, L"NoRemove") || EqualsNoCase(token, L"ForceRemove")) {
                (EqualsNoCase(token, L"NoRemove") ? keep : anew) = true;
                token = Next();
            }
            const bool isValue = EqualsNoCase(token, L"val");
            const std::wstring name = isValue ? Next() : token;
            std::optional<std::wstring> value;
            if (Peek() == L"=") {
                Next();
                if (!EqualsNoCase(Next(), L"s"))
                    return E_UNEXPECTED;
                value = Next();
            }
            if (isValue) {
                if (registering && value)
                    KZ_RETURN_IF_FAILED(Write(parent, {{name.c_str(), *value}}));
                continue;
            }
            const std::wstring key = parent.empty() ? name : parent + L"\\" + name;
            if (registering) {
                if (anew)
                    KZ_RETURN_IF_FAILED(Remove(key));
                if (value)
                    KZ_RETURN_IF_FAILED(Write(key, {{nullptr, *value}}));
                else
                    KZ_RETURN_IF_FAILED(Write(key, {}));
            }
            const bool removeHere = !registering && !keep;
            if (Peek() == L"{") {
                Next();
                KZ_RETURN_IF_FAILED(Keys(key, registering));
            }
            if (removeHere)
                KZ_RETURN_IF_FAILED(Remove(key));
        }
        return S_OK;
    }

    std::wstring Peek()
    {
        const size_t at = m_at;
        std::wstring token = Next();
        m_at = at;
        return token;
    }

    // The next word, quoted text (its replacements made) or brace; empty at the end.
    std::wstring Next()
    {
        while (m_at < m_text.size() && iswspace(m_text[m_at]))
            ++m_at;
        if (m_at >= m_text.size())
            return {};
        const wchar_t first = m_text[m_at];
        if (first == L'{' && (m_at + 1 >= m_text.size() || iswspace(m_text[m_at + 1]))) {
            ++m_at;
            return L"{";
        }
        if (first == L'}' || first == L'=') {
            ++m_at;
            return std::wstring(1, first);
        }
        std::wstring token;
        if (first == L'\'') {
            for (++m_at; m_at < m_text.size(); ++m_at) {
                if (m_text[m_at] == L'\'') {
                    if (m_at + 1 < m_text.size() && m_text[m_at + 1] == L'\'') {
                        token += L'\'';
                        ++m_at;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                token += m_text[m_at];
            }
        } else {
            while (m_at < m_text.size() && !iswspace(m_text[m_at]) && m_text[m_at] != L'=')
                token += m_text[m_at++];
        }
        return Replaced(token);
    }

    std::wstring Replaced(std::wstring token) const
    {
        for (const auto& [mark, text] : {std::pair<std::wstring, std::wstring>{L"%MODULE%", m_module},
                                         std::pair<std::wstring, std::wstring>{L"%APPID%", kAppId}}) {
            for (size_t at = token.find(mark); at != std::wstring::npos; at = token.find(mark, at + text.size()))
                token.replace(at, mark.size(), text);
        }
        return token;
    }

    std::wstring m_text;
    std::wstring m_module;
    size_t m_at = 0;
};

// A registry script of the module, as the resource loader finds it for the thread's language.
std::wstring ScriptText(int id)
{
    const HMODULE module = kz::ThisModule();
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    const int size = static_cast<int>(SizeofResource(module, found));
    std::wstring text(static_cast<size_t>(size), L'\0');
    text.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, bytes, size, text.data(), size)));
    return text;
}

HRESULT RunScripts(bool registering, const std::wstring& module)
{
    HRESULT result = S_OK;
    for (const int id : kScripts) {
        const std::wstring text = ScriptText(id);
        const HRESULT ran =
            text.empty() ? HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND) : Script(text, module).Run(registering);
        if (FAILED(ran)) {
            result = ran;
            // Registering stops at the first fault; unregistering goes on with the other scripts.
            if (registering)
                break;
        }
    }
    return result;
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

HRESULT RemoveAll(const std::wstring& module)
{
    HRESULT result = RunScripts(false, module);
    for (const std::wstring& key : LibraryKeys()) {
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
    HRESULT result = RunScripts(true, module);
    if (SUCCEEDED(result))
        result = WriteTypeLibrary(module);
    // Half a registration is worse than none.
    if (FAILED(result))
        RemoveAll(module);
    return result;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return RemoveAll(kz::ModulePath(kz::ThisModule()));
}
