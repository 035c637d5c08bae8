#pragma once

#include <string_view>

namespace kz {

class PDDebugger;

// The QuickWatch dialog, starting with the first line of the text. The application must be stopped.
void ShowQuickWatch(PDDebugger& sheet, std::wstring_view selection);

} // namespace kz
