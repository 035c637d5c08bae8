#pragma once

#include "support/handles.h"

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Holds the clipboard open. When another program has it, every operation fails.
class Clipboard : NonCopyable {
public:
    explicit Clipboard(HWND owner);
    ~Clipboard();

    explicit operator bool() const { return m_open; }

    bool Empty();
    // Adds a format to those put since Empty.
    bool Put(UINT format, std::string_view bytes);
    bool PutText(std::wstring_view text, UINT format = CF_UNICODETEXT);

    // The block may be longer than what was put.
    std::optional<std::string> Get(UINT format) const;
    // Up to its terminator or the end of the block.
    std::optional<std::wstring> GetText(UINT format = CF_UNICODETEXT) const;

private:
    bool m_open = false;
};

bool CopyTextToClipboard(HWND owner, std::wstring_view text);

} // namespace kz
