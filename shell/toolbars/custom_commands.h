#pragma once

// Toolbar buttons whose action the user writes: a menu path, an entry URL, an object to open, or a program.

#include "kz/runtime/commands.h"
#include "kz/shell/context.h"

#include <string>

namespace kz {

struct KZ_CustomCommandRecord {
    CommandId id = 0;
    // The toolbar items that use it; without any it is not defined.
    int references = 0;
    bool runMinimized = false;
    std::wstring command;
    std::wstring text;
    std::wstring microHelp;
    // Only the toolkit's configuration sets these two.
    bool asAdministrator = false;
    std::wstring picturePath;
};

// Its key below the product's.
std::wstring CustomCommandPath(std::wstring_view id);

KZ_CustomCommandRecord KZ_ToolBarReadCommand(tagThis* context, CommandId id);
void KZ_ToolBarWriteCommand(tagThis* context, const KZ_CustomCommandRecord& record);
void KZ_ToolBarRunCustomCommand(tagThis* context, CommandId id);

// The Toolbar Item Command dialog. False, with the record unchanged, when the user cancels.
bool EditCustomCommand(tagThis* context, HWND owner, WORD toolbarSet, KZ_CustomCommandRecord& record);

} // namespace kz
