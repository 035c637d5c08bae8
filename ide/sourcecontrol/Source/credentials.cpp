#include "ide/sourcecontrol/Source/credentials.h"

#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "kz/shared/keys.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/text.h"

#include <wincrypt.h>

#include <string>

namespace kz::scc {
namespace {

constexpr DWORD kValueSize = 2048;

std::wstring KeyPath(const wchar_t* provider)
{
    return std::wstring(kProductKey) + L"\\Workspace\\" + provider;
}

std::wstring ToBase64(const std::wstring& text)
{
    if (text.empty())
        return {};
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    const DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    DWORD length = 0;
    constexpr DWORD kFlags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    if (!CryptBinaryToStringW(bytes, size, kFlags, nullptr, &length))
        return {};
    std::wstring encoded(length, L'\0');
    if (!CryptBinaryToStringW(bytes, size, kFlags, encoded.data(), &length))
        return {};
    encoded.resize(length);
    return encoded;
}

std::wstring FromBase64(const std::wstring& encoded)
{
    if (encoded.empty())
        return {};
    DWORD size = 0;
    if (!CryptStringToBinaryW(encoded.c_str(), 0, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        return {};
    std::string bytes(size, '\0');
    if (!CryptStringToBinaryW(encoded.c_str(), 0, CRYPT_STRING_BASE64, reinterpret_cast<BYTE*>(bytes.data()), &size,
                              nullptr, nullptr))
        return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t));
}

bool Protect(const std::wstring& text, std::string& protectedBytes)
{
    DATA_BLOB in{static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(text.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    protectedBytes.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

bool Unprotect(const BYTE* bytes, DWORD size, std::wstring& text)
{
    DATA_BLOB in{size, const_cast<BYTE*>(bytes)};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    text.assign(reinterpret_cast<const wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

using FieldArray = wchar_t[SccCredentialRecord::kTextSize];

struct Field {
    const wchar_t* name;
    FieldArray SccCredentialRecord::*member;
};

constexpr Field kSvnFields[] = {{L"name", &SccCredentialRecord::name},
                                {L"pwd", &SccCredentialRecord::password},
                                {L"url", &SccCredentialRecord::url},
                                {L"rep", &SccCredentialRecord::repository},
                                {L"serverurl", &SccCredentialRecord::serverUrl}};
constexpr Field kGitFields[] = {{L"name", &SccCredentialRecord::name},     {L"pwd", &SccCredentialRecord::password},
                                {L"url", &SccCredentialRecord::url},       {L"rep", &SccCredentialRecord::repository},
                                {L"author", &SccCredentialRecord::author}, {L"email", &SccCredentialRecord::email}};

template <size_t Count>
bool Load(const wchar_t* provider, const Field (&fields)[Count], SccCredentialRecord& record)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(provider).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    const UniqueRegistryKey key(opened);
    std::wstring texts[Count];
    for (size_t i = 0; i < Count; ++i) {
        BYTE buffer[kValueSize];
        DWORD size = sizeof buffer;
        DWORD type = 0;
        if (RegQueryValueExW(opened, fields[i].name, nullptr, &type, buffer, &size) != ERROR_SUCCESS)
            return false;
        if (type == REG_BINARY) {
            if (!Unprotect(buffer, size, texts[i]))
                return false;
        } else if (type == REG_SZ) {
            texts[i] = FromBase64(std::wstring(reinterpret_cast<const wchar_t*>(buffer),
                                               wcsnlen(reinterpret_cast<const wchar_t*>(buffer), size / 2)));
        } else {
            return false;
        }
        SecureZeroMemory(buffer, sizeof buffer);
    }
    for (size_t i = 0; i < Count; ++i) {
        CopyText(record.*(fields[i].member), SccCredentialRecord::kTextSize, texts[i]);
        SecureZeroMemory(texts[i].data(), texts[i].size() * sizeof(wchar_t));
    }
    return true;
}

template <size_t Count>
bool Save(const wchar_t* provider, const Field (&fields)[Count], const SccCredentialRecord& record)
{
    HKEY created = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(provider).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created,
                        nullptr)
        != ERROR_SUCCESS)
        return false;
    const UniqueRegistryKey key(created);
    for (const auto& field : fields) {
        const std::wstring text = record.*(field.member);
        LSTATUS written;
        if (std::wstring_view(field.name) == L"pwd") {
            std::string bytes;
            if (!Protect(text, bytes))
                return false;
            written = RegSetValueExW(created, field.name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                                     static_cast<DWORD>(bytes.size()));
        } else {
            const std::wstring encoded = ToBase64(text);
            written = RegSetValueExW(created, field.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(encoded.c_str()),
                                     static_cast<DWORD>((encoded.size() + 1) * sizeof(wchar_t)));
        }
        if (written != ERROR_SUCCESS)
            return false;
    }
    return true;
}

int EditCredentials(int type, const std::wstring& workspacePath, void* owner, SccCredentialRecord& confirmed)
{
    LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
    if (!dialogs)
        return 1;
    const auto records = LoadCredentialRecords();
    SccCredentialRecord& record = records->Of(type);
    if (!workspacePath.empty()) {
        CopyText(record.repository, SccCredentialRecord::kTextSize, StemOf(workspacePath));
        CopyText(record.localFolder, SccCredentialRecord::kTextSize,
                 ReduceToExistingDirectory(FolderOf(workspacePath)));
    }
    const int title = type == 1 ? manager_text::SvnSettingsTitle : manager_text::GitSettingsTitle;
    if (!dialogs->ShowCredentialDialog(owner, type, records.get(), LoadLibraryManagerText(title).c_str()))
        return 1;
    type == 1 ? SaveSvnUserInfo(record) : SaveGitUserInfo(record);
    confirmed = record;
    return 0;
}

} // namespace

CredentialRecords::CredentialRecords() : SccCredentialList{}
{
    records[0].type = 1;
    records[1].type = 2;
}

CredentialRecords::~CredentialRecords()
{
    SecureZeroMemory(records, sizeof records);
}

bool LoadSvnUserInfo(SccCredentialRecord& record)
{
    return Load(L"Svn", kSvnFields, record);
}

bool LoadGitUserInfo(SccCredentialRecord& record)
{
    return Load(L"Git", kGitFields, record);
}

bool SaveSvnUserInfo(const SccCredentialRecord& record)
{
    return Save(L"Svn", kSvnFields, record);
}

bool SaveGitUserInfo(const SccCredentialRecord& record)
{
    return Save(L"Git", kGitFields, record);
}

std::unique_ptr<CredentialRecords> LoadCredentialRecords()
{
    auto records = std::make_unique<CredentialRecords>();
    LoadSvnUserInfo(records->Svn());
    LoadGitUserInfo(records->Git());
    return records;
}

int EditConnectCredentials(void* owner, int& type, CredentialRecords& records)
{
    LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
    if (!dialogs)
        return 1;
    type = dialogs->ShowConnectDialog(owner, 1, &records, LoadLibraryManagerText(manager_text::ConnectTitle).c_str());
    if (type != 1 && type != 2)
        return 1;
    SaveSvnUserInfo(records.Svn());
    SaveGitUserInfo(records.Git());
    return 0;
}

int EditGitIdentity(void* owner, std::wstring& author, std::wstring& email)
{
    LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
    if (!dialogs)
        return 1;
    CredentialRecords records;
    LoadGitUserInfo(records.Git());
    const int confirmed = dialogs->ShowAuthorDialog(owner, records.Git().author, SccCredentialRecord::kTextSize,
                                                    records.Git().email, SccCredentialRecord::kTextSize, 0);
    author = records.Git().author;
    email = records.Git().email;
    if (!confirmed)
        return 1;
    SaveGitUserInfo(records.Git());
    return 0;
}

int EditSvnCredentials(const std::wstring& workspacePath, void* owner, SccCredentialRecord& confirmed)
{
    return EditCredentials(1, workspacePath, owner, confirmed);
}

int EditGitCredentials(const std::wstring& workspacePath, void* owner, SccCredentialRecord& confirmed)
{
    return EditCredentials(2, workspacePath, owner, confirmed);
}

} // namespace kz::scc
