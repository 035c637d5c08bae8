#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace kz {

// Both texts point into the script that was scanned.
struct LocalDeclaration {
    std::wstring_view type;
    std::wstring_view name;
};

// The local variables that a script declares, in order. `isType` says whether a word names a type.
std::vector<LocalDeclaration> FindLocalDeclarations(std::wstring_view script,
                                                    const std::function<bool(std::wstring_view)>& isType);

} // namespace kz
