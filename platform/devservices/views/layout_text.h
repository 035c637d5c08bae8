// The text form of a sheet's pane layout (docs/view-layouts.md).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct LayoutEntry {
    enum class Kind { View, Columns, Rows, Tabs };

    Kind kind = Kind::View;
    int flag = 0;    // of Tabs: non-zero puts the tabs below the views
    int share = 100; // of the split that holds this entry, in percent
    int shownTab = 0;
    std::wstring code;
    std::wstring state;
    std::vector<LayoutEntry> children;
};

struct FloatingEntry {
    LayoutEntry content;
    RECT bounds{}; // in screen coordinates
};

struct Layout {
    std::optional<LayoutEntry> docked;
    std::vector<FloatingEntry> floating;
};

std::optional<Layout> ParseLayout(std::wstring_view text);
std::wstring WriteLayout(const Layout& layout);

} // namespace kz
