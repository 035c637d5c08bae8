#pragma once

// The stored sign-on of each provider, in the user's registry: every value as Base64 text, the password protected
// for the user alone.

#include "kz/sourcecontrol/library_manager.h"

#include <memory>

namespace kz::scc {

struct CredentialRecords : SccCredentialList {
    CredentialRecords();
    ~CredentialRecords();
    SccCredentialRecord& Svn() { return records[0]; }
    SccCredentialRecord& Git() { return records[1]; }
    SccCredentialRecord& Of(int type) { return type == 1 ? Svn() : Git(); }
};

bool LoadSvnUserInfo(SccCredentialRecord& record);
bool LoadGitUserInfo(SccCredentialRecord& record);
bool SaveSvnUserInfo(const SccCredentialRecord& record);
bool SaveGitUserInfo(const SccCredentialRecord& record);

// Both records, as stored.
std::unique_ptr<CredentialRecords> LoadCredentialRecords();

// 0 when the user confirmed the library manager's dialog, 1 otherwise. The connect dialog answers the chosen
// provider through type.
int EditConnectCredentials(void* owner, int& type, CredentialRecords& records);
int EditGitIdentity(void* owner, std::wstring& author, std::wstring& email);
// The provider's credential dialog over the stored record, which a workspace path names the repository and local
// folder of; 0 when the user confirmed it, with the record saved and handed back in confirmed, 1 otherwise.
int EditSvnCredentials(const std::wstring& workspacePath, void* owner, SccCredentialRecord& confirmed);
int EditGitCredentials(const std::wstring& workspacePath, void* owner, SccCredentialRecord& confirmed);

} // namespace kz::scc
