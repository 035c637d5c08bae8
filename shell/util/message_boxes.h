#pragma once

#include "kz/shell/context.h"

#include <string>

namespace kz {

// The box of _KZ_UtilMsgBox for a text that is already made.
int ShowMessageText(tagThis* context, HWND owner, const wchar_t* caption, UINT type, const std::wstring& text);

} // namespace kz
