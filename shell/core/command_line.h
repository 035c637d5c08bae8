#pragma once

#include "kz/shell/entry.h"

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// An object to open, before it becomes an entry record.
struct EntryRequest {
    CommandId painterCommand = 0;
    EntryAction action = EntryAction::New;
    std::wstring library;
    std::wstring name;
    std::wstring argument;

    // A query cannot be run only, and a report that is run only has a painter of its own.
    void ResolveRunOnly();
    tagLibEntry* CreateEntry(tagThis* context) const;
};

// What the host's command line asks for. Paths are full paths.
struct StartupRequest {
    enum class Print { Nothing, Version, Product };

    std::optional<EntryRequest> entry;
    std::wstring url;
    std::wstring applicationName;
    std::wstring applicationLibrary;
    std::wstring libraryList;
    std::wstring target;
    // In the designer variant, a project.
    std::wstring workspace;
    std::wstring output;
    UINT addedModes = 0;
    Print print = Print::Nothing;
};

StartupRequest KZ_SysParseCommandLine(tagThis* context, std::wstring_view line);

} // namespace kz
