// A target's library files and their entries, as plug-ins walk them.

#include "kz/devservices/images.h"
#include "kz/shared/library_file.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_enumerator.h"
#include "shell/plugins/plugin_objects.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <array>
#include <optional>
#include <vector>

namespace kz {
namespace {

constexpr std::pair<wchar_t, const wchar_t*> kExtensions[] = {
    {L'a', L".sra"}, {L'd', L".srd"}, {L'f', L".srf"}, {L'j', L".srj"}, {L'm', L".srm"}, {L'p', L".srp"},
    {L's', L".srs"}, {L'u', L".sru"}, {L'w', L".srw"}, {L'x', L".srx"}, {L'y', L".srq"}, {L'q', L".srq"},
};

// The order in which a library's entries are listed: by kind, then by name.
constexpr std::array kListingOrder = {L'a', L'd', L'f', L'm', L'p', L'j', L'x', L'q', L's', L'u', L'w'};

struct ListedEntry {
    std::wstring name;
    wchar_t type = 0;
    long size = 0;
};

class CKZP_KZObject final : public AutomationObject<IKZPKZObject> {
public:
    explicit CKZP_KZObject(ListedEntry entry) : m_entry(std::move(entry)) {}

    HRESULT KZ_CALL GetType(BSTR* type) override
    {
        return m_entry.type ? ToBstr(std::wstring_view(&m_entry.type, 1), type) : ToBstr({}, type);
    }
    HRESULT KZ_CALL GetName(BSTR* name) override { return ToBstr(m_entry.name, name); }
    HRESULT KZ_CALL GetNumber(long* number) override
    {
        if (!number)
            return E_POINTER;
        *number = m_entry.size;
        return S_OK;
    }
    HRESULT KZ_CALL Reserved() override { return E_NOTIMPL; }

private:
    ListedEntry m_entry;
};

class CKZP_EnumKZObjects final : public PluginEnumerator<IKZPEnumKZObjects, IKZPKZObject> {
public:
    explicit CKZP_EnumKZObjects(const std::wstring& library)
    {
        const Library file(library, LibMode::Read);
        if (!file)
            return;
        std::vector<ListedEntry> all;
        for (const LibraryEntry& entry : file.Entries()) {
            const std::wstring extension = ExtensionOf(entry.name);
            const wchar_t letter = TypeLetterOf(extension);
            if (!letter)
                continue;
            all.push_back({StemOf(entry.name), letter, static_cast<long>(entry.size)});
        }
        for (const wchar_t letter : kListingOrder) {
            for (const ListedEntry& entry : all) {
                if (entry.type == letter)
                    m_entries.push_back(entry);
            }
        }
    }

    HRESULT KZ_CALL Next(IKZPKZObject** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (m_next >= m_entries.size())
            return S_FALSE;
        *object = new (std::nothrow) CKZP_KZObject(m_entries[m_next++]);
        return *object ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT KZ_CALL Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT KZ_CALL Clone(IKZPEnumKZObjects**) override { return E_NOTIMPL; }

private:
    std::vector<ListedEntry> m_entries;
    size_t m_next = 0;
};

void Trace(const std::wstring& line)
{
    OutputDebugStringW((line + L"\n").c_str());
}

// The default value of a subkey of a key of the classes root; null when the key does not open, empty when the value
// has no text.
std::optional<std::wstring> ClassText(const std::wstring& key, const wchar_t* subkey = nullptr)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const UniqueRegistryKey owner(opened);
    wchar_t value[MAX_PATH] = L"";
    LONG size = sizeof value;
    if (RegQueryValueW(opened, subkey, value, &size) != ERROR_SUCCESS || size <= 0)
        return std::wstring();
    value[std::size(value) - 1] = L'\0';
    return std::wstring(value);
}

class CKZP_TargetObject final : public AutomationObject<IKZPTargetObject> {
public:
    CKZP_TargetObject(IKZ_ServiceTable* services, IUnknown* target, std::wstring path)
        : m_services(services), m_target(target), m_path(std::move(path))
    {
    }

    HRESULT KZ_CALL Reserved1() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetFullPath(BSTR* path) override
    {
        if (!path)
            return E_POINTER;
        *path = nullptr;
        return m_path.empty() ? S_OK : ToBstr(FullPath(m_path), path);
    }
    HRESULT KZ_CALL GetSize(long* size) override
    {
        if (!size)
            return E_POINTER;
        *size = 0;
        if (m_path.empty())
            return S_OK;
        const UniqueHandle file(AdoptFile(
            CreateFileW(m_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)));
        const DWORD length = file ? GetFileSize(file.get(), nullptr) : INVALID_FILE_SIZE;
        if (length == INVALID_FILE_SIZE)
            return E_FAIL;
        *size = static_cast<long>(length);
        return S_OK;
    }
    HRESULT KZ_CALL GetModified(DATE* modified) override
    {
        if (!modified)
            return E_INVALIDARG;
        if (m_path.empty())
            return S_FALSE;
        const UniqueHandle file(AdoptFile(
            CreateFileW(m_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)));
        FILETIME written{};
        SYSTEMTIME time{};
        if (!file || !GetFileTime(file.get(), nullptr, nullptr, &written) || !FileTimeToSystemTime(&written, &time)
            || !SystemTimeToVariantTime(&time, modified))
            return E_FAIL;
        return S_OK;
    }
    HRESULT KZ_CALL GetPath(BSTR* path) override
    {
        if (!path)
            return E_POINTER;
        *path = nullptr;
        return m_path.empty() ? S_OK : ToBstr(m_path, path);
    }
    HRESULT KZ_CALL Reserved2() override { return S_OK; }
    HRESULT KZ_CALL OpenStream(long mode, IStream** stream) override
    {
        return CreatePluginStream(m_services.Get(), m_path, mode, stream);
    }
    HRESULT KZ_CALL GetIcon(IPicture** icon) override
    {
        if (!icon)
            return E_INVALIDARG;
        *icon = nullptr;
        if (m_path.empty())
            return E_FAIL;
        const size_t dot = m_path.rfind(L'.');
        const std::wstring extension = dot == std::wstring::npos ? std::wstring() : m_path.substr(dot);
        const auto kind = ClassText(extension);
        if (!kind) {
            Trace(L"get_Icon: RegOpenKey failed, file=" + m_path + L", ext=" + extension);
            return E_FAIL;
        }
        if (kind->empty()) {
            Trace(L"get_Icon: RegQueryValue gave lSize <= 0");
            return E_FAIL;
        }
        const auto location = ClassText(*kind, L"DefaultIcon");
        if (!location) {
            Trace(L"get_Icon: RegOpenKey failed, szValue=" + *kind);
            return E_FAIL;
        }
        if (location->empty()) {
            Trace(L"get_Icon: RegQueryValue gave lItemSize <= 0");
            return E_FAIL;
        }
        const size_t comma = location->find(L',');
        if (comma == std::wstring::npos) {
            Trace(L"get_Icon: !pszStart || !pszComma");
            return E_FAIL;
        }
        const auto images = FindService<IKZ_RegistryImageService>(m_services.Get());
        if (!images) {
            Trace(L"get_Icon: Get registry image service failed");
            return E_FAIL;
        }
        int image = -1;
        if (FAILED(images->ImageIndexFromIcon(KZStringPtr(location->substr(0, comma)),
                                              _wtoi(location->c_str() + comma + 1), &image))) {
            Trace(L"get_Icon: ImageIndexFromIcon failed");
            return E_FAIL;
        }
        return SUCCEEDED(PluginPictureFromImage(m_services.Get(), icon, image)) ? S_OK : E_FAIL;
    }
    HRESULT KZ_CALL GetObjects(IKZPEnumKZObjects** objects) override
    {
        return CreatePluginEnumKZObjects(m_services.Get(), m_path, objects);
    }
    HRESULT KZ_CALL WriteEntry(BSTR entry, BSTR source) override
    {
        const std::wstring name(BstrView(entry));
        if (name.empty() || m_path.empty())
            return E_INVALIDARG;
        Library library(m_path, LibMode::Write);
        if (!library)
            return E_FAIL;
        if (library.WriteSource(name, BstrView(source)) != LibStatus::Ok)
            return E_FAIL;
        return library.Commit() == LibStatus::Ok ? S_OK : E_FAIL;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IUnknown> m_target;
    std::wstring m_path;
};

class CKZP_EnumTargetObjects final : public PluginEnumerator<IKZPEnumTargetObjects, IKZPTargetObject> {
public:
    CKZP_EnumTargetObjects(IKZ_ServiceTable* services, IKZ_Target* target) : m_services(services), m_target(target)
    {
        KZStringPtr list;
        if (const auto application = QueryAs<IKZ_KZTarget>(target))
            application->GetLibraryList(list.Out());
        for (const std::wstring& path : Split(list.View(), L';')) {
            if (!path.empty() && EqualsNoCase(ExtensionOf(path), L".kzl"))
                m_paths.push_back(path);
        }
    }

    HRESULT KZ_CALL Next(IKZPTargetObject** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        while (m_next < m_paths.size()) {
            const std::wstring& path = m_paths[m_next++];
            if (FolderExists(path))
                continue;
            *object = new (std::nothrow) CKZP_TargetObject(m_services.Get(), m_target.Get(), path);
            return *object ? S_OK : E_OUTOFMEMORY;
        }
        return S_FALSE;
    }
    HRESULT KZ_CALL Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT KZ_CALL Clone(IKZPEnumTargetObjects**) override { return E_NOTIMPL; }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_Target> m_target;
    std::vector<std::wstring> m_paths;
    size_t m_next = 0;
};

} // namespace

const wchar_t* SourceExtensionOf(wchar_t letter)
{
    for (const auto& [type, extension] : kExtensions) {
        if (type == letter)
            return extension;
    }
    return nullptr;
}

wchar_t TypeLetterOf(std::wstring_view extension)
{
    if (extension.size() != 4 || !StartsWithNoCase(extension, L".sr"))
        return 0;
    const auto letter = static_cast<wchar_t>(towlower(extension[3]));
    return SourceExtensionOf(letter) ? letter : 0;
}

HRESULT CreatePluginEnumKZObjects(IKZ_ServiceTable*, const std::wstring& library, IKZPEnumKZObjects** out)
{
    if (!out)
        return E_POINTER;
    *out = new (std::nothrow) CKZP_EnumKZObjects(library);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreatePluginEnumTargetObjects(IKZ_ServiceTable* services, IKZ_Target* target, IKZPEnumTargetObjects** out)
{
    if (!out)
        return E_POINTER;
    *out = new (std::nothrow) CKZP_EnumTargetObjects(services, target);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT KZP_CreateTargetObject(IKZ_ServiceTable* services, IUnknown* target, IKZ_String* path,
                               IKZPTargetObject** object)
{
    if (!services || !object)
        return E_INVALIDARG;
    *object = new (std::nothrow) CKZP_TargetObject(services, target, KZStringPtr(path).ToString());
    return *object ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
