#pragma once

// The dialog in which a running form asks the user for a line of text, such as a filter or a sort order.

#include "kz/base.h"

#include <string>

namespace kz::vm {

// The text holds what the dialog shows first, and what the user typed once OK is pressed; false for Cancel.
bool AskFormText(HWND owner, const std::wstring& caption, const std::wstring& prompt, std::wstring& text);

} // namespace kz::vm
