#pragma once

// The statements that can be pasted from a menu or chosen from the completion list.

#include "painters/scriptviews/completion/member_catalog.h"

#include <optional>

namespace kz {

// The commands that paste a statement or a preprocessor block.
std::vector<CommandId> TemplateCommands();

// In the case that the user prefers; nothing for any other command.
std::optional<std::wstring> TemplateOfCommand(CommandId command);

// The templates whose keyword begins with what has been typed of a statement, as the completion list offers them: in
// lower case, whatever the paste commands are set to.
CompletionItems TemplatesStartingWith(std::wstring_view typed);

// Puts the indentation of `line` in front of the template's further lines.
std::wstring IndentLike(std::wstring_view statement, std::wstring_view line);

} // namespace kz
