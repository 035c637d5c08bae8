// A read-only view of one database profile, read once when the object is made.

#include "kz/database/signon.h"
#include "kz/shared/memory.h"
#include "plugout/objects.h"
#include "plugout/profile_store.h"
#include "plugout/resource_ids.h"

namespace kz::plugout {
namespace {

constexpr int kNameLength = 260;

HRESULT Text(const wchar_t* text, BSTR* out, HRESULT nullOut)
{
    if (!out)
        return nullOut;
    *out = SysAllocString(text);
    return S_OK;
}

HRESULT Number(int32_t number, LONG* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = number;
    return S_OK;
}

const wchar_t* FirstFilled(const wchar_t* preferred, const wchar_t* otherwise)
{
    return preferred[0] ? preferred : otherwise;
}

} // namespace

class DBProfile final : public Automation<IKZVSX_DBProfile> {
public:
    HRESULT STDMETHODCALLTYPE get_AutoCommit(LONG* value) override { return Number(m_record.autoCommit, value); }
    HRESULT STDMETHODCALLTYPE get_Database(BSTR* value) override
    {
        return Text(m_record.database, value, E_INVALIDARG);
    }
    HRESULT STDMETHODCALLTYPE get_DBMS(BSTR* value) override { return Text(m_record.dbms, value, E_INVALIDARG); }
    HRESULT STDMETHODCALLTYPE get_DBParm(BSTR* value) override { return Text(m_record.dbParm, value, E_INVALIDARG); }
    HRESULT STDMETHODCALLTYPE get_Lock(BSTR* value) override { return Text(m_record.lock, value, E_INVALIDARG); }
    HRESULT STDMETHODCALLTYPE get_LogID(BSTR* value) override
    {
        return Text(FirstFilled(m_record.logId, m_record.userId), value, E_FAIL);
    }
    // The password as stored; the object keeps it only while it lives and writes it nowhere.
    HRESULT STDMETHODCALLTYPE get_LogPass(BSTR* value) override
    {
        return Text(FirstFilled(m_record.logPassword, m_record.databasePassword), value, E_FAIL);
    }
    HRESULT STDMETHODCALLTYPE get_profile(BSTR* value) override { return Text(m_name.c_str(), value, E_FAIL); }
    HRESULT STDMETHODCALLTYPE get_Server(BSTR* value) override { return Text(m_record.serverName, value, E_FAIL); }
    HRESULT STDMETHODCALLTYPE get_Prompt(LONG* value) override { return Number(m_record.prompt, value); }

    HRESULT LoadDefault()
    {
        m_record = {};
        m_name = DefaultProfileName();
        if (!m_name.empty())
            return db::dts_GetProfile(m_name.c_str(), nullptr, &m_record);
        return ProfileNames().empty()
                   ? ReportError(KZVSX_E_NO_PROFILES, IID_IKZVSX_PlugOut, text::NoProfiles)
                   : ReportError(KZVSX_E_NO_DEFAULT_PROFILE, IID_IKZVSX_PlugOut, text::NoDefaultProfile);
    }

    HRESULT LoadNamed(const wchar_t* name)
    {
        m_record = {};
        m_name.clear();
        return name ? db::dts_GetProfile(name, nullptr, &m_record) : E_INVALIDARG;
    }

private:
    ~DBProfile() override { SecureZeroMemory(&m_record, sizeof m_record); }

    db::tagDBProfile m_record = {};
    std::wstring m_name;
};

std::vector<std::wstring> ProfileNames()
{
    std::vector<std::wstring> names;
    Heap* heap = shr_HeapCreate(L"Profile names");
    wchar_t* block = nullptr;
    if (SUCCEEDED(db::dts_ProfileList(heap, &block)) && block) {
        for (const wchar_t* name = block; *name; name += wcslen(name) + 1)
            names.emplace_back(name);
    }
    shr_HeapDestroy(heap);
    return names;
}

std::wstring DefaultProfileName()
{
    wchar_t name[kNameLength] = {};
    return db::dts_GetDefaultProfileName(name, kNameLength) == S_OK ? name : L"";
}

HRESULT CreateDBProfile(REFIID id, void** object, IUnknown* outer)
{
    return MakeObject<DBProfile>(outer, id, object);
}

HRESULT LoadDefaultProfile(IKZVSX_DBProfile* profile, tagThis*)
{
    return static_cast<DBProfile*>(profile)->LoadDefault();
}

HRESULT LoadNamedProfile(IKZVSX_DBProfile* profile, const wchar_t* name)
{
    return static_cast<DBProfile*>(profile)->LoadNamed(name);
}

} // namespace kz::plugout
