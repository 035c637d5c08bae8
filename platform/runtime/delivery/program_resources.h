#pragma once

// The Windows resources that make the launcher into one particular program.

#include "kz/runtime/delivery.h"

#include <optional>
#include <string>
#include <vector>

namespace kz::delivery {

// The icon group that a built program shows, and that its start loads.
constexpr WORD kProgramIcon = 1;

struct Resource {
    const wchar_t* type;
    const wchar_t* name;
    std::string bytes;
};

Resource VersionResource(const KZKELP_BuildRequest& request);
Resource ManifestResource(std::wstring_view manifest, bool visualStyles);
// From the bytes of an .ico file. Nothing when they are not one.
std::optional<std::vector<Resource>> IconResources(std::string_view file);

bool WriteResources(const std::wstring& program, const std::vector<Resource>& resources);

} // namespace kz::delivery
