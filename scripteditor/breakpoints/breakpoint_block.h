#pragma once

// Stops by name, and the block in which the target's user options keep them (docs/breakpoints.md).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// A script by the names that survive recompiling. They ignore case.
struct ScriptName {
    std::wstring library;
    std::wstring object;
    std::wstring control; // empty for the object's own scripts
    std::wstring script;  // an event's name or a function's prototype; empty for a global function
};

int Compare(const ScriptName& left, const ScriptName& right);

struct StopPlace {
    ScriptName name;
    uint16_t line = 0;

    bool IsValid() const { return !name.library.empty() && !name.object.empty() && line != 0; }
    bool operator<(const StopPlace& other) const;
};

struct StopSettings {
    bool enabled = false;
    uint16_t occurrence = 0;
    std::wstring condition;
};

// The stops of one library, in order. Each place names the library as the list spells it.
struct LibraryStops {
    std::wstring library;
    std::map<StopPlace, StopSettings> stops;
};

// The libraries in the order in which each got its first stop; the block keeps that order. A library stays listed
// when its last stop is removed.
using StoredStops = std::vector<LibraryStops>;

LibraryStops* FindLibrary(StoredStops& stops, std::wstring_view library);
// A stop equal to a stored one takes its place, with its names in their new spelling; the library keeps the spelling
// under which it was first stored.
void StoreStop(StoredStops& stops, StopPlace place, StopSettings settings);
size_t CountStops(const StoredStops& stops);

std::string WriteBreakpointBlock(const StoredStops& stops);
// Keeps what can be read: a malformed record is skipped, and a cut-off block ends where it is cut.
StoredStops ReadBreakpointBlock(std::string_view block);
// Adds to the stops as it reads, so that what was read stays when memory runs out.
void ReadBreakpointBlock(std::string_view block, StoredStops& stops);

} // namespace kz
