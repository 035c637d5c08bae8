#pragma once

// The list in which the variants without an output window show compiler and link messages.

#include "kz/shell/context.h"

#include <string>
#include <vector>

namespace kz {

using MessageLines = std::vector<std::wstring> (*)(tagThis* context);

// The body of its dialog procedures, whose parameter is the context. A title of 0 keeps the template's.
INT_PTR MessageListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, TextId title, MessageLines lines);

// Long lines are broken, with a hanging indent.
void PrintLines(tagThis* context, HWND owner, const std::wstring& documentName, const std::vector<std::wstring>& lines);

} // namespace kz
