#pragma once

// The user's database profiles: one registry key each, below the product key's DatabaseProfiles\Korvane. Passwords
// are kept protected; a profile written by hand with a password in the clear is read as it is, and protected when it
// is saved again.

#include <optional>
#include <string>
#include <vector>

namespace kz::db {
struct tagDBProfile;
}

namespace kz::dts {

struct Profile {
    std::wstring name;
    std::wstring dbms;
    std::wstring serverName;
    std::wstring logId;
    std::wstring logPassword;
    std::wstring database;
    std::wstring userId;
    std::wstring databasePassword;
    std::wstring lock;
    std::wstring dbParm;
    bool autoCommit = false;
    // Asks for the log-in at every connect, whatever the profile holds.
    bool prompt = false;
};

// Sorted, ignoring case.
std::vector<std::wstring> ProfileNames();
std::optional<Profile> ReadProfile(const std::wstring& name);
// Fails, and writes nothing, when a password cannot be protected. Values the profile does not describe stay. A
// password in the connect string is stored as the profile's own.
HRESULT WriteProfile(const Profile& profile);
HRESULT DeleteProfile(const std::wstring& name);
bool ProfileExists(const std::wstring& name);
// It names a key: not empty, not too long, and no backslash, which would make it a path.
bool IsValidProfileName(const std::wstring& name);

// Between the record that crosses libraries and the profile. Texts too long for the record are cut.
void ToRecord(const Profile& profile, db::tagDBProfile& record);
Profile FromRecord(const std::wstring& name, const db::tagDBProfile& record);

// The profile that the development connection is made with. Empty when none was chosen.
std::wstring CurrentProfileName();
void SetCurrentProfileName(const std::wstring& name);

} // namespace kz::dts
