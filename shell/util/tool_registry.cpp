#include "shell/util/tool_registry.h"

#include "kz/devservices/images.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/service_ids.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

class ToolRegistry : public ComObject<IKZ_ComponentRegistry> {
public:
    explicit ToolRegistry(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL EnumTools(IKZ_String* list, int index, GUID* tool) override
    {
        const auto [entry, isNew] = m_lists.try_emplace(std::wstring(TextOf(list)));
        if (isNew)
            entry->second = ReadList(entry->first);
        if (index < 0 || index >= std::ssize(entry->second))
            return HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);
        return Answer(tool, entry->second[index]);
    }

    HRESULT KZ_CALL GetToolInfo(REFGUID tool, IKZ_String** name, int* image) override
    {
        const Key key = KeyOf(tool);
        if (image)
            *image = ImageOf(key);
        if (name)
            ReturnText(key.Text(L"").value_or(L""), name);
        return key ? S_OK : REGDB_E_CLASSNOTREG;
    }

    HRESULT KZ_CALL GetEntryPoint(REFGUID tool, const wchar_t* valueName, FARPROC* function) override
    {
        const Key key = KeyOf(tool);
        const std::optional<std::wstring> server = key.Text(L"InProcServer32");
        const std::optional<std::wstring> name = key.Text(valueName);
        // It stays loaded, for the objects that it makes.
        const HMODULE module =
            server && name ? LoadLibraryW(ReplaceAll(*server, L"%2", InstallFolder()).c_str()) : nullptr;
        *function = module ? GetProcAddress(module, ToAnsi(*name).c_str()) : nullptr;
        return *function ? S_OK : REGDB_E_CLASSNOTREG;
    }

    HRESULT KZ_CALL OpenToolKey(REFGUID tool, IKZ_Key** key) override { return HandOut(KeyOf(tool).Get(), key); }

    HRESULT KZ_CALL HasMark(REFGUID tool, IKZ_String* mark, BOOL* present) override
    {
        return Answer(present, KeyOf(tool).Text(TextOf(mark)).has_value());
    }

private:
    Key Classes() const { return Key(FindService<IKZ_Key>(m_services, service::MachineKeyReadOnly)).Open(L"CLSID"); }

    Key KeyOf(REFGUID tool) const
    {
        wchar_t name[40];
        StringFromGUID2(tool, name, ARRAYSIZE(name));
        return Classes().Open(name);
    }

    std::vector<GUID> ReadList(const std::wstring& list) const
    {
        const Key classes = Classes();
        std::vector<GUID> tools;
        for (const std::wstring& name : classes.KeyNames()) {
            if (GUID id; classes.Open(name).Text(list) && SUCCEEDED(IIDFromString(name.c_str(), &id)))
                tools.push_back(id);
        }
        return tools;
    }

    // A tool whose icon is in a library that is not installed gets a project's.
    int ImageOf(const Key& tool) const
    {
        const std::wstring icon = tool.Text(L"DefaultIcon").value_or(L"");
        const size_t comma = icon.rfind(L',');
        const auto images = FindService<IKZ_RegistryImageService>(m_services);
        int index = -1;
        if (images && comma != icon.npos
            && FAILED(images->ImageIndexFromIcon(KZStringPtr(icon.substr(0, comma)), _wtoi(&icon[comma + 1]), &index)))
            images->ImageIndexFromIcon(KZStringPtr(L"system"), picture::Project, &index);
        return index;
    }

    IKZ_ServiceTable* m_services;
    std::map<std::wstring, std::vector<GUID>, LessNoCase> m_lists;
};

} // namespace

HRESULT CreateToolRegistry(IKZ_ServiceTable* services, IKZ_ComponentRegistry** registry)
{
    return CreateCom<ToolRegistry>(registry, services);
}

} // namespace kz
