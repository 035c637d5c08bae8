#include "platform/dts/profile_store.h"

#include "kz/database/signon.h"
#include "kz/shared/keys.h"
#include "platform/dts/db_parm.h"
#include "support/connect_string.h"
#include "support/key.h"
#include "support/path.h"
#include "support/profile.h"
#include "support/secret.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <algorithm>

namespace kz::dts {
namespace {

constexpr wchar_t kProfilesKey[] = L"DatabaseProfiles\\Korvane";
constexpr wchar_t kSection[] = L"Database";
constexpr wchar_t kCurrentProfile[] = L"Profile";
constexpr size_t kLongestName = 200;

struct TextValue {
    const wchar_t* name;
    std::wstring Profile::*field;
};

constexpr TextValue kTexts[] = {
    {L"DBMS", &Profile::dbms},         {L"ServerName", &Profile::serverName}, {L"LogId", &Profile::logId},
    {L"Database", &Profile::database}, {L"UserId", &Profile::userId},         {L"Lock", &Profile::lock},
    {L"DBParm", &Profile::dbParm},
};

// DBParm's secret parameters, as a DBParm text of their own.
constexpr wchar_t kDbParmSecrets[] = L"DBParmSecrets";

constexpr TextValue kSecrets[] = {
    {L"LogPassword", &Profile::logPassword},
    {L"DatabasePassword", &Profile::databasePassword},
};

Key ProfilesKey(REGSAM access)
{
    return Key::Registry(HKEY_CURRENT_USER, JoinPath(kProductKey, kProfilesKey), access);
}

std::wstring ReadSecret(const Key& key, const wchar_t* name)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (!key || FAILED(key.Get()->GetValue(KZStringPtr(name), &type, nullptr, &size)))
        return L"";
    if (type != REG_BINARY)
        return key.Text(name).value_or(L"");
    const auto bytes = key.Bytes(name);
    return bytes ? UnprotectSecret(*bytes).value_or(L"") : L"";
}

HRESULT WriteSecret(const Key& key, const wchar_t* name, const std::wstring& secret)
{
    if (secret.empty()) {
        key.DeleteValue(name);
        return S_OK;
    }
    const auto protectedBytes = ProtectSecret(secret);
    return protectedBytes ? key.SetBytes(name, *protectedBytes) : E_FAIL;
}

// A password written into the connect string, or as LogPass in DBParm, is kept as the profile's password instead,
// protected; the driver gives it to the data source with the log-in. The connect string is read by the rules of
// ODBC, so that a braced password is taken whole, and every secret of it is taken out.
Profile WithoutPasswordsInDbParm(Profile profile)
{
    const std::wstring connectString = DbParmValue(profile.dbParm, L"ConnectString");
    const std::wstring secret = SecretOf(connectString);
    const std::wstring cleaned = WithoutSecrets(connectString);
    if (cleaned != connectString) {
        if (!secret.empty())
            profile.logPassword = secret;
        profile.dbParm = WithDbParmValue(profile.dbParm, L"ConnectString", cleaned);
    }
    const std::wstring logPass = DbParmValue(profile.dbParm, L"LogPass");
    if (!logPass.empty()) {
        profile.logPassword = logPass;
        profile.dbParm = WithoutDbParmValue(profile.dbParm, L"LogPass");
    }
    // A server or database name may hold a whole connect string, with its password.
    for (std::wstring* name : {&profile.serverName, &profile.database}) {
        const std::wstring cleanedName = WithoutSecrets(*name);
        if (cleanedName == *name)
            continue;
        if (profile.logPassword.empty())
            profile.logPassword = SecretOf(*name);
        *name = cleanedName;
    }
    return profile;
}

// The other secret parameters of DBParm (a directory's password, ...) are the driver's, not the log-in's: they are
// kept apart, protected, and put back into DBParm when the profile is read.
std::wstring TakeSecretParameters(std::wstring& dbParm)
{
    std::wstring secrets;
    for (const wchar_t* key : SecretKeys()) {
        const std::wstring value = DbParmValue(dbParm, key);
        if (value.empty())
            continue;
        secrets = WithDbParmValue(secrets, key, value);
        dbParm = WithoutDbParmValue(dbParm, key);
    }
    return secrets;
}

std::wstring WithSecretParameters(std::wstring dbParm, const std::wstring& secrets)
{
    for (const wchar_t* key : SecretKeys()) {
        const std::wstring value = DbParmValue(secrets, key);
        if (!value.empty())
            dbParm = WithDbParmValue(dbParm, key, value);
    }
    return dbParm;
}

bool IsTrue(const std::optional<std::wstring>& text)
{
    return text && (EqualsNoCase(*text, L"1") || EqualsNoCase(*text, L"true") || EqualsNoCase(*text, L"yes"));
}

} // namespace

std::vector<std::wstring> ProfileNames()
{
    std::vector<std::wstring> names = ProfilesKey(KEY_READ).KeyNames();
    std::sort(names.begin(), names.end(), LessNoCase());
    return names;
}

std::optional<Profile> ReadProfile(const std::wstring& name)
{
    const Key key = IsValidProfileName(name) ? ProfilesKey(KEY_READ).Open(name) : Key();
    if (!key)
        return std::nullopt;
    Profile profile;
    profile.name = name;
    for (const TextValue& value : kTexts)
        profile.*value.field = key.Text(value.name).value_or(L"");
    for (const TextValue& value : kSecrets)
        profile.*value.field = ReadSecret(key, value.name);
    profile.dbParm = WithSecretParameters(profile.dbParm, ReadSecret(key, kDbParmSecrets));
    profile.autoCommit = IsTrue(key.Text(L"AutoCommit"));
    profile.prompt = IsTrue(key.Text(L"Prompt"));
    return profile;
}

HRESULT WriteProfile(const Profile& written)
{
    if (!IsValidProfileName(written.name))
        return E_INVALIDARG;
    Profile profile = WithoutPasswordsInDbParm(written);
    const std::wstring secretParameters = TakeSecretParameters(profile.dbParm);
    // Protect first, so that a failure leaves no half-written profile.
    for (const TextValue& value : kSecrets) {
        if (!(profile.*value.field).empty() && !ProtectSecret(profile.*value.field))
            return E_FAIL;
    }
    if (!secretParameters.empty() && !ProtectSecret(secretParameters))
        return E_FAIL;
    const Key key = ProfilesKey(KEY_ALL_ACCESS).Create(profile.name);
    if (!key)
        return E_FAIL;
    for (const TextValue& value : kTexts) {
        if (FAILED(key.SetText(value.name, profile.*value.field)))
            return E_FAIL;
    }
    for (const TextValue& value : kSecrets) {
        if (FAILED(WriteSecret(key, value.name, profile.*value.field)))
            return E_FAIL;
    }
    if (FAILED(WriteSecret(key, kDbParmSecrets, secretParameters)))
        return E_FAIL;
    if (FAILED(key.SetText(L"AutoCommit", profile.autoCommit ? L"1" : L"0"))
        || FAILED(key.SetText(L"Prompt", profile.prompt ? L"1" : L"0")))
        return E_FAIL;
    return S_OK;
}

HRESULT DeleteProfile(const std::wstring& name)
{
    if (!IsValidProfileName(name))
        return E_INVALIDARG;
    if (EqualsNoCase(CurrentProfileName(), name))
        SetCurrentProfileName(L"");
    return ProfilesKey(KEY_ALL_ACCESS).DeleteKey(name);
}

bool ProfileExists(const std::wstring& name)
{
    return IsValidProfileName(name) && ProfilesKey(KEY_READ).Open(name);
}

bool IsValidProfileName(const std::wstring& name)
{
    return !Trim(name).empty() && name.size() <= kLongestName && name.find(L'\\') == std::wstring::npos;
}

void ToRecord(const Profile& profile, db::tagDBProfile& record)
{
    record = {};
    CopyText(record.dbms, profile.dbms);
    CopyText(record.database, profile.database);
    CopyText(record.userId, profile.userId);
    CopyText(record.databasePassword, profile.databasePassword);
    CopyText(record.logPassword, profile.logPassword);
    CopyText(record.serverName, profile.serverName);
    CopyText(record.logId, profile.logId);
    CopyText(record.lock, profile.lock);
    CopyText(record.dbParm, profile.dbParm);
    record.prompt = profile.prompt;
    record.autoCommit = profile.autoCommit;
}

Profile FromRecord(const std::wstring& name, const db::tagDBProfile& record)
{
    // Each field is read only up to its own end, terminated or not.
    const auto text = [](const auto& field) { return std::wstring(field, wcsnlen(field, std::size(field))); };
    return Profile{.name = name,
                   .dbms = text(record.dbms),
                   .serverName = text(record.serverName),
                   .logId = text(record.logId),
                   .logPassword = text(record.logPassword),
                   .database = text(record.database),
                   .userId = text(record.userId),
                   .databasePassword = text(record.databasePassword),
                   .lock = text(record.lock),
                   .dbParm = text(record.dbParm),
                   .autoCommit = record.autoCommit != 0,
                   .prompt = record.prompt != 0};
}

std::wstring CurrentProfileName()
{
    return ReadProfileText(kSection, kCurrentProfile);
}

void SetCurrentProfileName(const std::wstring& name)
{
    shr_ProfilePutString(kSection, kCurrentProfile, name.c_str());
}

} // namespace kz::dts
