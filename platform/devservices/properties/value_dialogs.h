#pragma once

// The dialogs in which the values of rows are edited. Each gives nothing when it is cancelled.

#include "platform/devservices/properties/descriptor.h"

#include <windows.h>

namespace kz {

// By the row's style: a colour, a file, a date, a table or a text of several lines.
std::optional<std::wstring> EditValueInDialog(HWND owner, const Descriptor& descriptor, const std::wstring& value);

std::optional<std::wstring> EditTable(HWND owner, const Descriptor& descriptor, const std::wstring& value);

// The text as a date or time of that kind is stored; nothing when it is none.
std::optional<std::wstring> NormalizeDate(DateKind kind, const std::wstring& typed);

} // namespace kz
