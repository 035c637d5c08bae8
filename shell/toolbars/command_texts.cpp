#include "shell/toolbars/command_texts.h"

#include "kz/shell/toolbars.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/toolbars/custom_commands.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

std::wstring FromOwner(tagThis* context, CommandId command, CommandString which)
{
    wchar_t text[msg::kOwnerTextSize] = L"";
    SendMessageW(ActiveWorkWindow(context), msg::OwnerControlText, MAKEWPARAM(command, which == CommandString::Button),
                 AsParam(text));
    return text;
}

std::wstring FromDefinition(tagThis* context, CommandId command, CommandString which)
{
    const KZ_CustomCommandRecord record = KZ_ToolBarReadCommand(context, command);
    if (which == CommandString::Help)
        return record.microHelp;
    return record.references > 0 ? record.text : LoadText(text::CustomButton);
}

std::wstring FromTable(HINSTANCE module, CommandId command, CommandString which)
{
    const std::wstring text = module ? LoadText(command, module) : L"";
    const size_t lineEnd = text.find(L'\n');
    if (which == CommandString::Help || text.empty())
        return text.substr(0, lineEnd);
    return lineEnd != text.npos ? text.substr(lineEnd + 1) : LoadText(command + 1, module);
}

} // namespace

std::wstring KZ_ToolBarCommandString(tagThis* context, HINSTANCE module, CommandId command, CommandString which)
{
    if (IsOwnerControl(command))
        return FromOwner(context, command, which);
    if (IsCustomCommand(command))
        return FromDefinition(context, command, which);
    const std::wstring own = FromTable(IsShellCommand(command) ? ThisModule() : module, command, which);
    // The shell's strings of two lines are those of the commands that the painters share.
    const bool isShared = own.empty() && LoadText(command).find(L'\n') != std::wstring::npos;
    return isShared ? FromTable(ThisModule(), command, which) : own;
}

int KZ_GetToolTip(tagThis* context, HINSTANCE instance, CommandId command, wchar_t* buffer, int size)
{
    const std::wstring text = KZ_ToolBarCommandString(context, instance, command, CommandString::Button);
    if (size <= 0)
        return 0;
    // The length of what the command has, as far as the buffer takes it; the tip is what follows the comma.
    const int copied = std::min(static_cast<int>(text.size()), size - 1);
    const std::wstring_view taken = std::wstring_view(text).substr(0, copied);
    CopyText(buffer, size, taken.substr(taken.find(L',') + 1));
    return copied;
}

} // namespace kz
