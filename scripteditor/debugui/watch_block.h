#pragma once

// The block in which the target's user options keep the watches (docs/breakpoints.md).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct WatchItem {
    std::wstring expression;
    uint16_t kindTag = 0;
    uint16_t variableCode = 0; // the scope in which to look first
    uint16_t stateImageClass = 0;
    int32_t image = 0;
};

std::string WriteWatchBlock(const std::vector<WatchItem>& items);
// A cut-off block is read as far as it goes.
std::vector<WatchItem> ReadWatchBlock(std::string_view block);

// The watches as a view's state in a layout.
std::wstring WatchStateText(const std::vector<WatchItem>& items);

} // namespace kz
