#include "shell/tools/shortcuts.h"

#include "kz/shell/settings.h"
#include "shell/core/frame_window.h"
#include "shell/core/sheet.h"
#include "shell/tools/stores.h"
#include "support/window.h"

#include <optional>
#include <vector>

namespace kz::tools {
namespace {

constexpr wchar_t kShortcutsKey[] = L"Shortcuts";
constexpr UINT kFrameTableId = 1000;
constexpr CommandId kLastStyleCommand = 1098;

void WriteKeyTextsWhere(HMENU menu, const ShortcutTable& frame, const ShortcutTable& sheet, bool onlyFrameCommands)
{
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU};
        GetMenuItemInfoW(menu, position, TRUE, &item);
        if (item.hSubMenu)
            WriteKeyTextsWhere(item.hSubMenu, frame, sheet, onlyFrameCommands);
        if (item.hSubMenu || (item.fType & (MFT_SEPARATOR | MFT_BITMAP))
            || (onlyFrameCommands && !KZ_IsFrameCommand(item.wID)))
            continue;

        const std::wstring shown = MenuItemText(menu, position, true);
        std::wstring text = shown.substr(0, shown.find(L'\t'));
        const ACCEL* shortcut = frame.Find(item.wID);
        // The sheet's keys are tried first, so a key that it gives another command does not reach this one.
        if (const ACCEL* taken = shortcut ? sheet.FindKey(*shortcut) : nullptr; taken && taken->cmd != item.wID)
            shortcut = nullptr;
        if (!shortcut)
            shortcut = sheet.Find(item.wID);
        if (shortcut)
            text += L'\t' + KZ_ShortcutKeyText(*shortcut);
        if (text != shown && !shown.empty()) {
            item.fMask = MIIM_STRING;
            item.dwTypeData = text.data();
            SetMenuItemInfoW(menu, position, TRUE, &item);
        }
    }
}

// Naming the first key costs a thread 10 to 15 ms under Wine, where the keyboard driver then reads its tables, and the
// start would pay that for the frame's menus alone. No menu opens before the frame is idle, so while the start holds
// them the key texts are kept, in their order, and written afterwards.
struct HeldKeyTexts {
    HMENU menu;
    ShortcutTable frame, sheet;
    bool onlyFrameCommands;
};

std::optional<std::vector<HeldKeyTexts>> g_heldKeyTexts;

void WriteOrHoldKeyTexts(HMENU menu, const ShortcutTable& frame, const ShortcutTable& sheet, bool onlyFrameCommands)
{
    if (g_heldKeyTexts)
        g_heldKeyTexts->push_back({menu, frame, sheet, onlyFrameCommands});
    else
        WriteKeyTextsWhere(menu, frame, sheet, onlyFrameCommands);
}

// Its keys come before the frame's wherever its menu is.
HACCEL AcceleratorsOfSheetWithMenu(const tagThis* context, HMENU menu)
{
    for (const HWND child : MdiChildren(context)) {
        if (const tagSheet* sheet = KZ_GetSheet(child); sheet && sheet->menu == menu)
            return sheet->accelerators;
    }
    return nullptr;
}

} // namespace

UINT ShortcutTableId(const tagSheet* sheet)
{
    return sheet ? sheet->acceleratorId : kFrameTableId;
}

bool KZ_ReadShortcuts(tagThis* context, UINT tableId, ShortcutTable& table)
{
    const auto bytes =
        KeyService(context->services, service::UserKeyReadOnly).Open(kShortcutsKey).Bytes(std::to_wstring(tableId));
    if (bytes)
        table = ShortcutTable::FromBytes(*bytes);
    return bytes.has_value();
}

void KZ_WriteShortcuts(tagThis* context, UINT tableId, int count, const ACCEL* records)
{
    KeyService(context->services, service::UserKey)
        .Create(kShortcutsKey)
        .SetBytes(std::to_wstring(tableId), ShortcutTable::ToBytes({records, static_cast<size_t>(count)}));
}

void PutInEffect(tagThis* context, tagSheet* sheet, const ShortcutTable& table)
{
    tagSheetBlock& block = *context->sheetBlock;
    HACCEL& current = sheet ? sheet->accelerators : block.frameAccelerators;
    const UniqueAccelerators replaced(std::exchange(current, table.MakeAccelerators()));
    if (sheet && sheet->window && sheet->window == RootContext(context)->hwndActiveSheet)
        block.sheetAccelerators = current;
}

bool KZ_IsFrameCommand(UINT command)
{
    const bool isStyleCommand = command >= cmd::StyleBold && command <= kLastStyleCommand;
    const bool followsRecentItems = command > cmd::LastRecentItem && command < cmd::FirstShellButton;
    return IsShellCommand(command) && !isStyleCommand && !followsRecentItems;
}

ShortcutTable BuiltInFrameShortcuts(const tagThis* context)
{
    return ShortcutTable(UniqueAccelerators(LoadFrameAccelerators(context)).get());
}

void WriteKeyTexts(HMENU menu, const ShortcutTable& frame, const ShortcutTable& sheet)
{
    WriteOrHoldKeyTexts(menu, frame, sheet, false);
}

void HoldKeyTexts()
{
    g_heldKeyTexts.emplace();
}

void WriteHeldKeyTexts()
{
    for (const HeldKeyTexts& held : std::exchange(g_heldKeyTexts, std::nullopt).value_or(std::vector<HeldKeyTexts>{})) {
        if (IsMenu(held.menu))
            WriteKeyTextsWhere(held.menu, held.frame, held.sheet, held.onlyFrameCommands);
    }
}

KZ_API void KZ_LoadAccelerators(tagThis* context, tagSheet* sheet)
{
    if (ShortcutTable saved; KZ_ReadShortcuts(context, ShortcutTableId(sheet), saved))
        PutInEffect(context, sheet, saved);
    WriteKeyTexts(sheet ? sheet->menu : context->frameBlock->mainMenu,
                  ShortcutTable(context->sheetBlock->frameAccelerators),
                  ShortcutTable(sheet ? sheet->accelerators : nullptr));
}

KZ_API void KZ_ShowShortcutsInMenu(tagThis* context, HMENU menu)
{
    WriteOrHoldKeyTexts(menu, ShortcutTable(context->sheetBlock->frameAccelerators),
                        ShortcutTable(AcceleratorsOfSheetWithMenu(context, menu)), true);
}

} // namespace kz::tools
