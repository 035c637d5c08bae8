// The profile store as a service object: what plug-ins and the plug-out server see of the profiles.

#include "kz/database/profile_service.h"
#include "platform/dts/profile_store.h"
#include "support/com_object.h"
#include "support/enumerator.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz::db {
namespace {

using dts::Profile;

struct Field {
    const wchar_t* name;
    std::wstring Profile::*text;
    bool secret;
};

constexpr Field kFields[] = {
    {L"DBMS", &Profile::dbms, false},
    {L"Database", &Profile::database, false},
    {L"ServerName", &Profile::serverName, false},
    {L"LogId", &Profile::logId, false},
    {L"UserId", &Profile::userId, false},
    {L"Lock", &Profile::lock, false},
    {L"DBParm", &Profile::dbParm, false},
    {L"LogPassword", &Profile::logPassword, true},
    {L"DatabasePassword", &Profile::databasePassword, true},
};

struct Flag {
    const wchar_t* name;
    bool Profile::*value;
};

constexpr Flag kFlags[] = {{L"AutoCommit", &Profile::autoCommit}, {L"Prompt", &Profile::prompt}};

template <typename Row>
const Row* FindRow(const auto& rows, const wchar_t* name)
{
    for (const Row& row : rows) {
        if (name && EqualsNoCase(row.name, name))
            return &row;
    }
    return nullptr;
}

class StoredProfile final : public ComObject<IKZ_DbProfile> {
public:
    explicit StoredProfile(Profile profile) : m_profile(std::move(profile)) {}

    HRESULT KZ_CALL GetName(IKZ_String** name) override { return KZStringPtr(m_profile.name).CopyTo(name); }

    HRESULT KZ_CALL GetValue(const wchar_t* field, const wchar_t* fallback, IKZ_String** value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        std::wstring text;
        if (const auto* row = FindRow<Field>(kFields, field)) {
            if (row->secret)
                return E_ACCESSDENIED;
            text = m_profile.*row->text;
        } else if (const auto* flag = FindRow<Flag>(kFlags, field)) {
            text = m_profile.*flag->value ? L"1" : L"0";
        } else {
            return E_INVALIDARG;
        }
        if (text.empty() && fallback)
            text = fallback;
        return KZStringPtr(text).CopyTo(value);
    }

    HRESULT KZ_CALL SetValue(const wchar_t* field, const wchar_t* value) override
    {
        const std::wstring text = value ? value : L"";
        if (const auto* row = FindRow<Field>(kFields, field))
            m_profile.*row->text = text;
        else if (const auto* flag = FindRow<Flag>(kFlags, field))
            m_profile.*flag->value = text == L"1";
        else
            return E_INVALIDARG;
        return S_OK;
    }

    HRESULT KZ_CALL SaveAs(const wchar_t* name) override
    {
        const std::wstring newName = name ? name : L"";
        if (!dts::IsValidProfileName(newName))
            return E_INVALIDARG;
        Profile copy = m_profile;
        copy.name = newName;
        KZ_RETURN_IF_FAILED(dts::WriteProfile(copy));
        m_profile = std::move(copy);
        return S_OK;
    }

    HRESULT KZ_CALL Save() override { return dts::WriteProfile(m_profile); }

    HRESULT KZ_CALL SetPrompt(long prompt) override
    {
        m_profile.prompt = prompt != 0;
        return S_OK;
    }

    HRESULT KZ_CALL Delete() override { return dts::DeleteProfile(m_profile.name); }

private:
    Profile m_profile;
};

class ProfileStore final : public ComObject<IKZ_DbProfileStore> {
public:
    HRESULT KZ_CALL GetProfile(IKZ_String* name, IKZ_DbProfile** profile) override
    {
        if (!profile)
            return E_POINTER;
        *profile = nullptr;
        auto stored = dts::ReadProfile(std::wstring(Trim(KZStringPtr(name).View())));
        if (!stored)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        return CreateCom<StoredProfile>(profile, std::move(*stored));
    }

    HRESULT KZ_CALL EnumProfileNames(IEnumUnknown** names) override
    {
        ObjectVector items;
        for (const std::wstring& name : dts::ProfileNames())
            items.emplace_back(KZStringPtr(name).Get());
        return CreateCom<SnapshotEnumerator>(names, std::move(items));
    }

    HRESULT KZ_CALL GetDefaultProfileName(IKZ_String** name) override
    {
        return KZStringPtr(dts::CurrentProfileName()).CopyTo(name);
    }
};

} // namespace

HRESULT dts_CreateProfileStore(IKZ_DbProfileStore** store)
{
    return CreateCom<ProfileStore>(store);
}

} // namespace kz::db
