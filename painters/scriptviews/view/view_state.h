#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// What a script view keeps in its painter's saved layout, as in "40%40%20 33 33 0 0 1".
struct ScriptViewState {
    std::wstring listWidths;
    int prototypePercent = 0;
    int errorPercent = 0;
    bool prototypeShown = false;
    std::optional<int> listChoice; // missing, with the labels flag, in a state cut short
    bool labelsShown = true;

    static std::optional<ScriptViewState> Parse(std::wstring_view text);
    std::wstring Format() const;
};

} // namespace kz
