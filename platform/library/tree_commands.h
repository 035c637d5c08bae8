#pragma once

// What the system tree's menus and keys do.

#include "kz/runtime/commands.h"
#include "platform/library/workspace_nodes.h"

namespace kz {

// The other items of the menus have the frame's ids.
namespace cmd {
constexpr CommandId TreeAddTarget = 21000;
constexpr CommandId TreeRemoveTarget = 21001;
constexpr CommandId TreeEdit = 21002;
constexpr CommandId TreeEditSource = 21003;
} // namespace cmd

// Deletes an object's entries after asking, with messages over the owner (the frame when null); true when deleted.
bool DeleteLibraryObject(tagThis* context, const LibraryObject& object, HWND owner);

bool IsTreeCommandEnabled(tagThis* root, const TreePlace& place, CommandId command);

// The place is a copy, because a command may delete its item.
void RunTreeCommand(tagThis* root, TreePlace place, CommandId command);

} // namespace kz
