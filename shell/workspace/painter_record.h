#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kz {

// An open painter, as the registry remembers it from one session to the next.
struct PainterRecord {
    std::wstring url;
    std::wstring targetPath;
    WINDOWPLACEMENT placement{sizeof(WINDOWPLACEMENT)};

    // "url;target path;" and the eleven numbers of the placement.
    std::wstring Format() const;
    static std::optional<PainterRecord> Parse(std::wstring_view text);

    // An untitled object, for one, cannot be opened again.
    bool CanReopen() const;
};

} // namespace kz
