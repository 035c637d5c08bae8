// What the shell, the painters and the compiler call to reach the database through profiles.

#include "kz/database/signon.h"
#include "kz/devservices/data_sources.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "platform/dts/connections.h"
#include "platform/dts/development_connection.h"
#include "platform/dts/profile_setup.h"
#include "platform/dts/profile_store.h"
#include "platform/dts/profiles_dialog.h"
#include "platform/dts/sql_text.h"
#include "support/collections.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz::db {

using namespace dts;

namespace {

std::wstring ProfileName(const wchar_t* name)
{
    return std::wstring(Trim(OrEmpty(name)));
}

HRESULT ReadStoredProfile(const wchar_t* name, tagDBProfile* profile)
{
    if (!profile)
        return E_POINTER;
    const auto stored = ReadProfile(ProfileName(name));
    if (!stored)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    ToRecord(*stored, *profile);
    return S_OK;
}

} // namespace

HRESULT dts_ProfileWrite(const wchar_t* name, const tagDBProfile* profile)
{
    if (!profile)
        return E_POINTER;
    return WriteProfile(FromRecord(ProfileName(name), *profile));
}

HRESULT dts_ProfileDelete(const wchar_t* name)
{
    return DeleteProfile(ProfileName(name));
}

HRESULT dts_ProfileList(Heap* heap, wchar_t** names)
{
    if (!heap || !names)
        return E_POINTER;
    std::wstring all;
    for (const std::wstring& name : ProfileNames())
        all += name + L'\0';
    all += L'\0';
    auto* block = static_cast<wchar_t*>(shr_MemAlloc(heap, all.size() * sizeof(wchar_t)));
    if (!block)
        return E_OUTOFMEMORY;
    std::copy(all.begin(), all.end(), block);
    *names = block;
    return S_OK;
}

HRESULT dts_GetDefaultProfileName(wchar_t* name, int size)
{
    if (!name || size <= 0)
        return E_POINTER;
    const std::wstring current = CurrentProfileName();
    CopyText(name, static_cast<size_t>(size), current);
    return current.empty() ? S_FALSE : S_OK;
}

HRESULT dts_GetProfile(const wchar_t* name, IUnknown*, tagDBProfile* profile)
{
    return ReadStoredProfile(name, profile);
}

tagDBRequest* dts_Signon(tagThis* context, const wchar_t* caption, HWND owner, int)
{
    return static_cast<tagDBRequest*>(SignOn(context, OrEmpty(caption), owner));
}

HRESULT dts_SignonWithCaption(tagThis* context, IUnknown*, const wchar_t* caption, HWND owner, const wchar_t* profile,
                              const wchar_t* database, tagDBRequest** connection, int, int prompt)
{
    if (!connection)
        return E_POINTER;
    *connection = nullptr;
    auto stored = ReadProfile(ProfileName(profile));
    if (!stored)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (database && *database)
        stored->database = database;
    stored->prompt = stored->prompt || prompt == 2;
    *connection = static_cast<tagDBRequest*>(ConnectOther(context, owner, OrEmpty(caption), *stored));
    return *connection ? S_OK : E_FAIL;
}

void dts_Signoff(tagDBRequest* connection)
{
    SignOff(connection);
}

HRESULT dts_GetConnectionObjects(tagDBRequest* connection, IUnknown** profileObject, IUnknown** catalogObject)
{
    if (!connection || !profileObject || !catalogObject)
        return E_POINTER;
    *profileObject = KZStringPtr(OrEmpty(connection->profileName)).Detach();
    *catalogObject = connection->siteObject;
    if (*catalogObject)
        (*catalogObject)->AddRef();
    return S_OK;
}

HRESULT dts_PrepareSqlText(tagDBRequest* connection, const wchar_t* text, wchar_t** prepared)
{
    if (!text || !prepared)
        return E_POINTER;
    Heap* heap = connection && connection->heap ? connection->heap : SignOnHeap();
    *prepared = shr_StrDup(heap, PreparedSqlText(text).c_str());
    return *prepared ? S_OK : E_OUTOFMEMORY;
}

wchar_t* dts_GetColumnInfo(void*, const wchar_t* format, int kind, Heap* heap, const wchar_t*)
{
    const std::wstring prepared = PreparedFormat(OrEmpty(format), kind);
    return prepared.empty() || !heap ? nullptr : shr_StrDup(heap, prepared.c_str());
}

int dts_ProfilesDialog(tagThis* context, const wchar_t* title, HWND owner, int, int)
{
    return ShowProfilesDialog(context, owner, OrEmpty(title));
}

int dts_EditProfile(tagThis* context, const wchar_t* profile, const wchar_t* vendor, const wchar_t*, HWND owner,
                    BOOL isNew, int)
{
    Profile edited;
    if (!isNew && profile) {
        auto stored = ReadProfile(ProfileName(profile));
        if (!stored)
            return 0;
        edited = std::move(*stored);
    }
    if (vendor && *vendor && edited.dbms.empty())
        edited.dbms = vendor;
    if (edited.dbms.empty())
        edited.dbms = KnownInterfaces().front();
    return !EditProfile(context, owner, edited, isNew || !profile).empty();
}

HRESULT dts_OpenEntry(tagThis* context, IUnknown*, const wchar_t* title, HWND owner, const wchar_t* entry,
                      intptr_t* result, int, int, int)
{
    if (result)
        *result = 0;
    const std::wstring text = OrEmpty(entry);
    // An entry URL names the profile and what to do with it; a bare name is connected.
    const auto keys = text.find(L"://") != std::wstring::npos ? ParseUrl(text) : std::nullopt;
    const std::wstring name = keys ? keys->contains(L"entry") ? keys->at(L"entry") : L"" : text;
    const bool connects = !keys || !keys->contains(L"action") || EqualsNoCase(keys->at(L"action"), L"run");
    if (!connects || name.empty()) {
        ShowProfilesDialog(context, owner, OrEmpty(title));
        return S_FALSE;
    }
    const auto profile = ReadProfile(ProfileName(name.c_str()));
    if (!profile) {
        ReportMissingProfile(context, owner, name);
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    void* connection = ConnectDevelopment(context, owner, OrEmpty(title), *profile);
    if (result)
        *result = reinterpret_cast<intptr_t>(connection);
    return connection ? S_OK : E_FAIL;
}

} // namespace kz::db
