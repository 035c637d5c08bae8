// The toolbars of a sheet, and the exports through which its painter drives them.

#include "shell/toolbars/sheet_toolbars.h"

#include "kz/plugins/services.h"
#include "shell/core/sheet.h"
#include "shell/toolbars/command_texts.h"
#include "shell/toolbars/style_bar.h"
#include "shell/toolbars/toolbar_layout.h"

namespace kz {
namespace {

// Exactly 200 open toolbars still pass; the 201st makes AreTooManyToolbarsOpen true.
constexpr ptrdiff_t kMostToolbars = 200;

std::wstring ButtonText(tagThis* context, HWND owner, CommandId command)
{
    return KZ_ToolBarCommandString(context, ModuleOfOwner(owner), command, CommandString::Button);
}

} // namespace

void CreateSheetToolbars(tagSheet& sheet)
{
    // Set 0 marks a sheet without toolbars. Without a manager there is nothing to create them in.
    if (sheet.toolbarSet == 0 || !sheet.context->toolThis)
        return;
    for (WORD kind = 0; kind < kSheetToolbarCount; ++kind)
        CreateStoredToolbar(sheet.context, {sheet.toolbarSet, kind, sheet.workWindow});
    // The style bar is set up after the toolbars exist. KZ_ToolBarSwitch keeps the same order.
    KZ_SheetInitStyleBar(sheet);
}

HRESULT KZP_CreateToolbar(HWND sheetWindow)
{
    tagSheet* sheet = KZ_GetSheet(sheetWindow);
    if (!sheet || sheet->toolbarSet == 0)
        return E_FAIL;
    // Returns quietly when there is no manager, so S_OK says that the sheet has a toolbar set, not
    // that toolbars were made.
    CreateSheetToolbars(*sheet);
    return S_OK;
}

void RemoveSheetToolbars(tagSheet& sheet)
{
    // The slots are emptied even without a manager, since 0 is the mark for no toolbar that the
    // other functions test. The frame is laid out again only if a bar was really removed and the
    // sheet is not marked as destroyed.
    std::ranges::fill(sheet.toolbars, 0);
    fn_toolthis* manager = sheet.context->toolThis;
    if (manager && vm_ToolbarRemoveBarsOf(manager, sheet.workWindow) > 0 && !sheet.destroyed)
        vm_ToolbarLayout(manager);
}

bool AreTooManyToolbarsOpen()
{
    ptrdiff_t count = 0;
    for (const HWND child : MdiChildren(KZ_GetKzThis())) {
        // Counts the used slots as all slots less the empty ones. MDI children without a sheet add
        // nothing.
        if (const tagSheet* sheet = KZ_GetSheet(child))
            count += kSheetToolbarCount - std::ranges::count(sheet->toolbars, 0);
    }
    return count > kMostToolbars;
}

void KZ_ToolBarReset(tagThis* context, HWND)
{
    if (context->toolThis)
        vm_ToolbarRefresh(context->toolThis, TRUE);
}

UINT KZ_ToolBarGetState(tagThis* context, HWND owner, CommandId item)
{
    return context->toolThis ? vm_ToolbarGetState(context->toolThis, owner, item) : button_state::Normal;
}

void KZ_ToolBarSetState(tagThis* context, HWND owner, CommandId item, UINT state)
{
    if (context->toolThis)
        vm_ToolbarSetState(context->toolThis, AsOwner(owner), item, state);
}

BOOL KZ_ToolBarCommand(tagThis* context, HWND owner, CommandId command)
{
    // If the manager does not take the command, it is posted to the owner's parent. TRUE then
    // means that it was queued, not that it was carried out.
    return (context->toolThis && vm_ToolbarCommand(context->toolThis, owner, command))
           || PostMessageW(GetParent(owner), WM_COMMAND, LOWORD(command), 0);
}

void KZ_ToolBarReplace(tagThis* context, HWND owner, CommandId oldCommand, CommandId newCommand)
{
    const std::wstring text = ButtonText(context, owner, newCommand);
    if (context->toolThis)
        vm_ToolbarReplaceItem(context->toolThis, owner, oldCommand, newCommand, text.empty() ? nullptr : text.c_str());
}

void KZ_ToolBarSetItem(tagThis* context, HWND owner, CommandId item, CommandId command)
{
    if (context->toolThis)
        vm_ToolbarSetItem(context->toolThis, owner, item, command, ButtonText(context, owner, command).c_str());
}

void KZ_ToolBarSetColor(tagThis* context, HWND owner, CommandId item, COLORREF color)
{
    if (context->toolThis)
        vm_ToolbarSetColors(context->toolThis, owner, item, color);
}

tagSheet* KZ_ToolBarSwitch(tagThis* context, HWND owner, WORD set)
{
    tagSheet* sheet = SheetOf(owner);
    if (!sheet)
        return nullptr;
    for (WORD kind = 0; kind < kSheetToolbarCount; ++kind) {
        if (const ToolbarId toolbar = sheet->toolbars[kind]) {
            // The key carries the new set, while the sheet keeps the old one until the loop is
            // done. Each bar is emptied and moved to the new set before the layout of that set is
            // loaded; empty slots stay empty.
            const ToolbarKey key = {set, kind, sheet->workWindow};
            vm_ToolbarClearBar(context->toolThis, toolbar);
            vm_ToolbarSetBarSet(context->toolThis, toolbar, set);
            KZ_ToolBarLoadCommands(context, key, toolbar, KZ_ToolBarReadLayout(context, key));
        }
    }
    // Must come before the style bar is set up, which works from the sheet.
    sheet->toolbarSet = set;
    KZ_SheetInitStyleBar(*sheet);
    vm_ToolbarLayout(context->toolThis);
    return sheet;
}

HWND KZ_ToolBarGetHandle(tagThis* context, HWND owner)
{
    const tagSheet* sheet = SheetOf(owner);
    return sheet && sheet->toolbars[0] ? vm_ToolbarGetWindow(context->toolThis, sheet->toolbars[0]) : nullptr;
}

BOOL KZ_ToolBarRemove(tagThis* context, HWND owner)
{
    // A handle proves that the owner has a sheet and that its first slot is in use, so the next
    // line needs no test. The bar is only emptied: its id stays in the slot.
    if (!KZ_ToolBarGetHandle(context, owner))
        return FALSE;
    vm_ToolbarClearBar(context->toolThis, SheetOf(owner)->toolbars[0]);
    vm_ToolbarLayout(context->toolThis);
    return TRUE;
}

HWND KZ_ToolBarHwndFirst(tagThis* context, HWND owner, CommandId control)
{
    return context->toolThis && owner ? vm_ToolbarFirstWindow(context->toolThis, AsOwner(owner), control) : nullptr;
}

HWND KZ_ToolBarHwndNext(tagThis* context, HWND owner, CommandId control)
{
    return context->toolThis && owner ? vm_ToolbarNextWindow(context->toolThis, AsOwner(owner), control) : nullptr;
}

} // namespace kz
