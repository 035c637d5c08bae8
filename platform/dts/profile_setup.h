#pragma once

// The property sheet that makes or changes a profile: the Connection page, and the driver's own pages when its
// interface describes some.

#include "platform/dts/profile_store.h"

#include <windows.h>

namespace kz {
struct tagThis;
}

namespace kz::dts {

// Saves the profile when the user confirms. Returns the saved profile's name, empty when cancelled.
std::wstring EditProfile(tagThis* context, HWND owner, const Profile& profile, bool isNew);

// The interfaces that a profile can name.
std::vector<std::wstring> KnownInterfaces();

// Tries the profile and tells the user how that went. True when it connected.
bool TestProfile(tagThis* context, HWND owner, Profile profile);

} // namespace kz::dts
