#pragma once

#include <string>
#include <string_view>

namespace kz {

// One replacement that turns a text into another: what an undo step of the script editor keeps.
struct TextChange {
    size_t position = 0;
    std::wstring removed;
    std::wstring inserted;

    // The smallest change between two texts that does not split a line break or a surrogate pair.
    static TextChange Between(std::wstring_view before, std::wstring_view after);

    bool IsEmpty() const { return removed.empty() && inserted.empty(); }
    bool Fits(std::wstring_view text) const;
    TextChange Reversed() const { return {position, inserted, removed}; }
};

} // namespace kz
