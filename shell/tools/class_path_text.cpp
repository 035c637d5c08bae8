#include "shell/tools/stores.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::tools {

// Every entry on a line of its own, and a line broken before the character that would make it wider than the edit.
std::wstring WrappedClassPath(HWND edit, const std::wstring& classPath)
{
    const std::wstring lines = ReplaceAll(classPath, L";", L";\r\n");
    const WindowDC dc(edit);
    const SelectedObject font(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    const LONG room = ClientRect(edit).right - 2;
    std::wstring wrapped;
    std::wstring segment;
    for (const wchar_t each : lines) {
        if (each == L'\r') {
            wrapped += segment + each;
            segment.clear();
            continue;
        }
        SIZE size{};
        GetTextExtentPoint32W(dc, (segment + each).c_str(), static_cast<int>(segment.size() + 1), &size);
        if (size.cx > room && !segment.empty() && each != L'\n') {
            wrapped += segment + L"\r\n";
            segment.clear();
        }
        segment += each;
    }
    return wrapped + segment;
}

} // namespace kz::tools
