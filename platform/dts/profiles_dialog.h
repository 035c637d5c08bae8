#pragma once

#include <string>

#include <windows.h>

namespace kz {
struct tagThis;
}

namespace kz::dts {

// Lists the user's profiles, and makes, changes, tries, deletes and connects them. IDOK when it connected one.
int ShowProfilesDialog(tagThis* context, HWND owner, const std::wstring& caption);

} // namespace kz::dts
