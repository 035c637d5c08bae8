// The members that serve the connected host profiles, connections, entry URLs and library data.

#include "kz/database/signon.h"
#include "kz/devservices/application.h"
#include "kz/devservices/data_sources.h"
#include "kz/shared/collections.h"
#include "kz/shared/keys.h"
#include "kz/shared/library_file.h"
#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "plugout/objects.h"
#include "plugout/plugout_object.h"
#include "plugout/profile_store.h"
#include "plugout/ravelin_syntax.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <map>

namespace kz::plugout {
namespace {

constexpr wchar_t kConnectionCaption[] = L"Korvane .NET";

// A connection handed to the host as a 32-bit number: pointers do not fit in every build, so the host gets a token.
// The caller gets the sign-on's own connection. Only one whose address does not fit the caller's 32 bits is handed
// out as a number of this process's own, which would otherwise reach the caller cut off.
int ConnectionToken(void* connection)
{
    static std::map<void*, int> s_tokens;
    if (!connection)
        return 0;
    const auto address = reinterpret_cast<uintptr_t>(connection);
    if (address <= static_cast<uintptr_t>(INT_MAX))
        return static_cast<int>(address);
    if (const auto found = s_tokens.find(connection); found != s_tokens.end())
        return found->second;
    const int token = static_cast<int>(s_tokens.size()) + 1;
    s_tokens.emplace(connection, token);
    return token;
}

template <typename Interface>
HRESULT HandOutService(tagThis* context, REFGUID id, Interface** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!context)
        return E_UNEXPECTED;
    ComPtr<Interface> service;
    const HRESULT result = QueryService(context->services, id, service);
    *out = service.Detach();
    return result;
}

} // namespace

HRESULT PlugOut::GetDBProfile(IKZVSX_DBProfile** profile)
{
    if (!profile)
        return E_POINTER;
    *profile = nullptr;
    KZ_RETURN_IF_FAILED(CreateDBProfile(IID_IKZVSX_DBProfile, reinterpret_cast<void**>(profile)));
    // The object is handed out also when loading fails: its error information says why.
    return LoadDefaultProfile(*profile, m_context);
}

HRESULT PlugOut::GetDBProfileByName(BSTR profileName, IKZVSX_DBProfile** profile)
{
    if (!profile)
        return E_POINTER;
    *profile = nullptr;
    KZ_RETURN_IF_FAILED(CreateDBProfile(IID_IKZVSX_DBProfile, reinterpret_cast<void**>(profile)));
    return LoadNamedProfile(*profile, profileName);
}

HRESULT PlugOut::GetDBProfiles(BSTR* profiles)
{
    if (!profiles)
        return E_POINTER;
    *profiles = nullptr;
    if (!m_context)
        return E_UNEXPECTED;
    std::wstring joined;
    for (const std::wstring& name : ProfileNames())
        joined += (joined.empty() ? L"" : L";") + name;
    *profiles = joined.empty() ? nullptr : NewBstr(joined);
    return S_OK;
}

HRESULT PlugOut::GetDBConnection(int* connection)
{
    if (!connection)
        return E_INVALIDARG;
    *connection = 0;
    if (!m_context)
        return E_UNEXPECTED;
    *connection = ConnectionToken(db::dts_Signon(m_context, kConnectionCaption, m_context->hwndFrame, 0));
    return S_OK;
}

HRESULT PlugOut::CreateDBConnection(BSTR profileName)
{
    if (!profileName)
        return E_INVALIDARG;
    if (!m_context)
        return E_UNEXPECTED;
    const auto sources = FindService<IKZ_DataSourceService>(m_context->services);
    intptr_t result = 0;
    db::dts_OpenEntry(m_context, sources.Get(), m_context->sheetBlock->title, m_context->hwndFrame, profileName,
                      &result, 0, 0, 1);
    return S_OK;
}

HRESULT PlugOut::GetDialogs(IKZVSX_Dialogs** dialogs)
{
    return HandOutService(m_context, IID_IKZVSX_Dialogs, dialogs);
}

HRESULT PlugOut::GetDBAccess(IKZVSX_DBAccess** access)
{
    return HandOutService(m_context, IID_IKZVSX_DBAccess, access);
}

HRESULT PlugOut::CreateURL(SAFEARRAY* names, SAFEARRAY* values, BSTR* url)
{
    if (!url)
        return E_POINTER;
    *url = nullptr;
    ComPtr<IKZ_Collection> keys;
    if (FAILED(shr_PropBagCreate(collection::UrlKeys, collection::UrlKeysFlags, keys.GetAddressOf())) || !keys)
        return E_FAIL;
    const std::vector<std::wstring> keyTexts = StringsOf(names);
    const std::vector<std::wstring> valueTexts = StringsOf(values);
    // Parallel arrays; a name without a value is left out rather than read past the values' end.
    for (size_t index = 0; index < keyTexts.size() && index < valueTexts.size(); ++index) {
        const KZStringPtr key(keyTexts[index].c_str());
        keys->Remove(key, nullptr);
        keys->Add(key, KZStringPtr(valueTexts[index].c_str()));
    }
    KZStringPtr text;
    if (FAILED(shr_UrlFormat(keys.Get(), text.Out())) || !text)
        return E_FAIL;
    *url = NewBstr(std::wstring(TextOf(text.Get())));
    return S_OK;
}

HRESULT PlugOut::GetRVProperties(BSTR objectType, SAFEARRAY** properties)
{
    if (!properties)
        return E_POINTER;
    *properties = NewStringArray(RavelinProperties(TextOf(objectType)));
    return *properties ? S_OK : E_OUTOFMEMORY;
}

HRESULT PlugOut::UpdateLibList(BSTR libraries)
{
    if (!m_context)
        return E_UNEXPECTED;
    dev_LibListSet(m_context, nullptr, nullptr, TextOf(libraries).c_str(), FALSE);
    return S_OK;
}

HRESULT PlugOut::GetRegistryKey(BSTR* key)
{
    if (!key)
        return E_POINTER;
    *key = SysAllocString(kProductKey);
    return S_OK;
}

HRESULT PlugOut::GetKZLObjectSource(BSTR library, BSTR entry, BSTR* source)
{
    if (!source)
        return E_POINTER;
    if (!library || !entry)
        return S_OK;
    LibraryFile* file = shr_LibOpen(m_context ? m_context->heap : nullptr, library, LibMode::Read, 0);
    if (!file)
        return S_OK;
    LibEntryInfo info{};
    if (shr_LibEntryOpen(file, entry, LibMode::Read, nullptr) == LibStatus::Ok) {
        // Two zero bytes more than the data end it as a wide text.
        if (shr_LibEntryGetInfo(file, entry, &info) == LibStatus::Ok) {
            std::vector<wchar_t> text(info.size / sizeof(wchar_t) + 2, L'\0');
            if (shr_LibEntryRead(file, text.data(), info.size) == info.size)
                *source = NewBstr(text.data());
        }
        shr_LibEntryClose(file);
    }
    shr_LibAbandon(file);
    return S_OK;
}

} // namespace kz::plugout
