#pragma once

#include "platform/dts/profile_store.h"

#include <windows.h>

namespace kz {
struct tagThis;
}

namespace kz::dts {

// Asks for the log-in id and password of a profile, into the profile. False when cancelled.
bool AskLogin(tagThis* context, HWND owner, const std::wstring& caption, Profile& profile);

} // namespace kz::dts
