#include "shell/core/message_loop.h"

#include "kz/devservices/idle.h"
#include "kz/runtime/run.h"
#include "kz/shared/item_list.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/frame.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

std::vector<HWND> HookedDialogs(tagThis* context)
{
    std::vector<HWND> dialogs;
    ItemList* hooked = context && context->frameBlock ? context->frameBlock->hookedDialogs : nullptr;
    for (void* each = shr_ListFirst(hooked); each; each = shr_ListNext(hooked))
        dialogs.push_back(static_cast<HWND>(each));
    return dialogs;
}

bool HasClass(HWND window, std::initializer_list<const wchar_t*> names)
{
    const std::wstring own = WindowClassName(window);
    return std::ranges::any_of(names, [&own](const wchar_t* name) { return EqualsNoCase(own, name); });
}

// The clipboard and caret keys, some of which are accelerators too.
bool IsEditingKey(WPARAM key)
{
    const bool control = IsKeyDown(VK_CONTROL);
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool alt = IsKeyDown(VK_MENU);
    if (key == 'Z' || key == 'X' || key == 'C' || key == 'V')
        return control && !shift && !alt;
    if (key == VK_INSERT)
        return control != shift && !alt;
    if (key == VK_DELETE)
        return !alt && !(control && shift);
    return key >= VK_PRIOR && key <= VK_DOWN && (control || !alt);
}

bool WindowKeepsKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return false;
    const HWND window = message.hwnd;
    // The common controls and rich edits have messages of their own with that number.
    const bool isForeign =
        StartsWithNoCase(WindowClassName(window), L"RichEdit") || HasClass(window, {TOOLBARCLASSNAMEW});
    if (!isForeign && SendMessageW(window, msg::ClaimKey, message.wParam, message.lParam))
        return true;
    return message.wParam == VK_DELETE && HasClass(window, {L"KZTreeView32_100", WC_TREEVIEWW});
}

// Every key of every window of the IDE, a floating pane's too, passes the sheet's and then the frame's keys, and no
// other table: Alt+F4 in a floating pane runs the frame's Exit.
bool TranslateKeys(tagThis* context, MSG* message)
{
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return false;
    const tagSheetBlock& tables = *context->sheetBlock;
    if (tables.sheetAccelerators && TranslateAcceleratorW(context->hwndFrame, tables.sheetAccelerators, message))
        return true;
    return tables.frameAccelerators
           && (TranslateMDISysAccel(context->hwndClient, message)
               || TranslateAcceleratorW(context->hwndFrame, tables.frameAccelerators, message));
}

bool IsQueueEmpty()
{
    MSG message;
    return !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

} // namespace

void RunIdleWork(tagThis* context)
{
    const auto idle = FindService<IKZ_IdleService>(context->services);
    for (UINT count = 0; idle && IsQueueEmpty() && SUCCEEDED(idle->DoIdle(count)); ++count) {}
}

BOOL KZ_LoopEditKeyBypass(MSG* message)
{
    if (message->message != WM_KEYDOWN && message->message != WM_KEYUP)
        return FALSE;
    if (!IsEditingKey(message->wParam) || !HasClass(message->hwnd, {WC_EDITW, L"wedit", L"KZEDIT170"}))
        return FALSE;
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}

BOOL KZ_DlgDispatchHooked(tagThis* context, MSG* message)
{
    // A dialog may unhook itself while it handles the message.
    const std::vector<HWND> dialogs = HookedDialogs(context);
    for (const HWND dialog : dialogs) {
        if (const BOOL taken = IsDialogMessageW(dialog, message))
            return taken;
    }
    return FALSE;
}

void KZ_SysDispatchMessage(tagThis* context, MSG* message)
{
    if (shr_PreTranslateMessage(message))
        return;
    if (!WindowKeepsKey(*message)
        && (KZ_LoopEditKeyBypass(message) || TranslateKeys(context, message) || KZ_DlgDispatchHooked(context, message)))
        return;
    TranslateMessage(message);
    DispatchMessageW(message);
}

int KZ_SysSwapAndRun(tagThis* context)
{
    if (!context->InMode(mode::Embedding)) {
        vm_RuntimeStart(nullptr, nullptr, context->hostInstance, context->resInstance,
                        context->InMode(mode::Reporting));
        if (context->InMode(mode::ReportingOrDesigner) && SettingInt(L"AutoConnect", 0))
            context->transaction = KZ_Signon(context);
    }
    MenuRefresh menus;
    for (MSG message;;) {
        if (IsQueueEmpty())
            menus.Run(context->hwndFrame);
        RunIdleWork(context);
        if (GetMessageW(&message, nullptr, 0, 0) == 0)
            return static_cast<int>(message.wParam);
        menus.Saw(message.message);
        KZ_SysDispatchMessage(context, &message);
        // A run ends by asking the frame to close again. Back here no application runs any more, so a run that ended
        // elsewhere than in the shell's own (a painter's preview) is caught up with.
        if (std::exchange(context->sheetBlock->closePending, FALSE))
            PostMessageW(context->hwndFrame, WM_CLOSE, 0, 0);
    }
}

int KZ_SysMessageLoop(tagThis* context)
{
    return KZ_SysSwapAndRun(context);
}

void KZ_DlgAddHook(tagThis* context, HWND dialog)
{
    if (!context || !context->frameBlock)
        return;
    ItemList*& dialogs = context->frameBlock->hookedDialogs;
    if (!dialogs)
        dialogs = shr_ListCreate(context->heap, 0);
    shr_ListAppend(dialogs, dialog);
}

void KZ_DlgRemoveHook(tagThis* context, HWND dialog)
{
    if (!context || !context->frameBlock)
        return;
    ItemList*& dialogs = context->frameBlock->hookedDialogs;
    if (!shr_ListSetCurrent(dialogs, dialog))
        return;
    shr_ListRemoveCurrent(dialogs);
    if (shr_ListCount(dialogs) == 0)
        shr_ListDestroy(std::exchange(dialogs, nullptr));
}

BOOL KZ_DlgHookMessage(tagThis* context, MSG* message)
{
    return KZ_DlgDispatchHooked(context, message);
}

void KZ_AppEnableModeless(BOOL enable)
{
    // Modal dialogs nest, and the one that a hooked dialog opens disables and enables its owner by itself.
    static std::vector<std::vector<HWND>> s_disabled;
    if (!enable) {
        std::vector<HWND>& dialogs = s_disabled.emplace_back();
        std::ranges::copy_if(HookedDialogs(KZ_GetKzThis()), std::back_inserter(dialogs), [](HWND dialog) {
            return dialog != GetActiveWindow() && GetAncestor(dialog, GA_ROOT) == dialog
                   && !EnableWindow(dialog, FALSE);
        });
    } else if (!s_disabled.empty()) {
        for (const HWND dialog : s_disabled.back())
            EnableWindow(dialog, TRUE);
        s_disabled.pop_back();
    }
}

} // namespace kz
