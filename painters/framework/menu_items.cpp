/*
 * Applies the states that the views report for their commands to the items of a Windows menu.
 * ApplyCommandStates walks the list and uses the other functions to set each item's text, check
 * mark and enabled state.
 */
#include "painters/framework/menu_items.h"

#include "kz/painters/commands.h"
#include "painters/framework/framework_resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

void EnableCommand(HMENU menu, CommandId command, bool enabled)
{
    EnableMenuItem(menu, command, enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED);
}

void CheckCommand(HMENU menu, CommandId command, bool checked)
{
    CheckMenuItem(menu, command, checked ? MF_CHECKED : MF_UNCHECKED);
}

bool RenameMenuItem(HMENU menu, CommandId command, const std::wstring& text)
{
    const std::wstring current = MenuItemText(menu, command);
    // The shortcut follows a tab: "Old\tF9" renamed to "New" becomes "New\tF9". Without a tab,
    // find gives npos, which min lowers to the length, so nothing is appended.
    std::wstring renamed = text + current.substr(std::min(current.find(L'\t'), current.size()));
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    item.dwTypeData = renamed.data();
    return renamed == current || SetMenuItemInfoW(menu, command, FALSE, &item);
}

void ApplyCommandStates(HMENU menu, const KZWS_CommandStateList& list)
{
    using List = KZWS_CommandStateList;
    for (uint32_t index = 0; index < list.count; ++index) {
        const CommandId command = list.ids[index];
        const uint32_t state = list.states[index];
        const bool checked = state & List::Checked;
        // The two breakpoint items show their state by their text instead of a check mark. For
        // other items the mark changes only if the view reported Checked or Unchecked.
        if (command == cmd::ToggleBreakpoint)
            RenameMenuItem(menu, command, LoadText(checked ? text::MenuInsertBreakpoint : text::MenuClearBreakpoint));
        else if (command == cmd::EnableBreakpoint)
            RenameMenuItem(menu, command, LoadText(checked ? text::MenuEnableBreakpoint : text::MenuDisableBreakpoint));
        else if (state & (List::Checked | List::Unchecked))
            CheckCommand(menu, command, checked);
        EnableCommand(menu, command, state & List::Enabled);
    }
}

} // namespace kz
