#pragma once

// To-do items, the registry stores that keep them, and the text files that exchange them.

#include "kz/shell/target.h"
#include "support/com_object.h"

#include <string>
#include <vector>

namespace kz::todo {

struct tagToDoItem {
    bool checked = false;
    std::wstring text;
    // An entry URL, or empty.
    std::wstring link;
    // The path of the target that it was stored or exported for.
    std::wstring location;
    // Null for an item of the workspace.
    ComPtr<IKZ_Target> target;
};

struct Items {
    std::vector<tagToDoItem> all;
    int selection = -1;
    // Those whose stores were read, with null for the workspace. No other store is ever written.
    std::vector<ComPtr<IKZ_Target>> owners;
};

// Whose items a list holds: one target's, the workspace's own, or all of these.
struct Scope {
    ComPtr<IKZ_Target> target;
    bool everything = false;
};

Items LoadItems(tagThis* context, const Scope& scope);
void SaveItems(tagThis* context, const Items& items);

std::wstring ExportText(const std::vector<tagToDoItem>& items);
// The items come without targets.
std::vector<tagToDoItem> ParseImportText(std::wstring_view text);

} // namespace kz::todo
