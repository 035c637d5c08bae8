#pragma once

// The connection that a context's painters and compiler use, made from the current profile.

#include "platform/dts/profile_store.h"

#include <optional>

#include <windows.h>

namespace kz {
struct tagThis;
}

namespace kz::dts {

// The context's connection, or a new one with the current profile. Null, after telling the user why, when none was
// made.
void* SignOn(tagThis* context, const std::wstring& caption, HWND owner);
// Connects the context with the profile, which becomes the current one, in place of the connection it had.
void* ConnectDevelopment(tagThis* context, HWND owner, const std::wstring& caption, const Profile& profile);
void DisconnectDevelopment(tagThis* context);
// A further connection, for a painter that names its profile and database; the context's stays as it is.
void* ConnectOther(tagThis* context, HWND owner, const std::wstring& caption, const Profile& profile);
void ReportMissingProfile(tagThis* context, HWND owner, const std::wstring& name);
// Ends a connection that sign-on made, and forgets it wherever it was the development connection.
void SignOff(void* connection);

// Of the context's connection; null when it has none.
std::optional<std::wstring> DevelopmentProfileName(tagThis* context);

} // namespace kz::dts
