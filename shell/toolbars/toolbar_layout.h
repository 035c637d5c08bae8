#pragma once

// Which toolbars there are, where they stand and what is on them, and how the registry keeps that.

#include "kz/shell/toolbars.h"

#include <string>
#include <vector>

namespace kz {

constexpr size_t kMaxToolbarItems = 128;

using CommandList = std::vector<CommandId>;

// A toolbar, whether or not it exists at the moment.
struct ToolbarKey {
    WORD set;
    WORD kind;
    HWND owner;
};

std::wstring ToolbarTitle(WORD kind);

// The owner's answer to msg::ToolbarCommands.
CommandList AskForCommands(HWND owner, WPARAM request);
// The command itself, unless it is the placeholder and the owner names another.
CommandId ResolvePlaceholder(HWND owner, CommandId command);

// The stored commands, or else the owner's default ones.
// Whether the user's list of the toolbar's items is stored.
bool IsStoredLayout(const tagThis* context, const ToolbarKey& key);
CommandList KZ_ToolBarReadLayout(tagThis* context, const ToolbarKey& key);
void KZ_ToolBarWriteLayout(tagThis* context, const ToolbarKey& key, const CommandList& commands);
ToolbarPlace KZ_ToolBarReadInfo(tagThis* context, const ToolbarKey& key);
void KZ_ToolBarWriteInfo(tagThis* context, const ToolbarKey& key, const ToolbarPlace& place);

// An empty toolbar, whose id is put into its slot.
ToolbarId KZ_ToolBarCreate(tagThis* context, const ToolbarKey& key, const ToolbarPlace& place);
// The toolbar as it is stored, if it has any commands.
void CreateStoredToolbar(tagThis* context, const ToolbarKey& key);
// Adds the commands to the toolbar, after what it has; the toolbar then takes the floating size of its set.
void KZ_ToolBarLoadCommands(tagThis* context, const ToolbarKey& key, ToolbarId toolbar, const CommandList& commands);
void RemoveToolbar(tagThis* context, const ToolbarKey& key);

// Whose string table has the texts of the owner's commands.
HINSTANCE ModuleOfOwner(HWND owner);

} // namespace kz
