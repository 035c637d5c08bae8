#pragma once

// What the Browse page of the application sheet makes of a name typed into it.

#include <string>

namespace kz {

struct TypedPlace {
    std::wstring path;
    std::wstring application;
};

// Read from the chosen library path and application on: "." leaves the application, ".." goes one folder up, a
// drive starts again (and a drive after the first part ends the name), a first part naming a target file takes the
// place of the chosen file, and any other part goes one level down.
TypedPlace ReadTypedName(std::wstring path, std::wstring application, const std::wstring& typed);

} // namespace kz
